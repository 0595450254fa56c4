// Start-up against a bare Qt window: the whole process, from its start to the first frame
// its main window paints, offscreen and in a fresh home folder each time. The program and a
// bare program that shows one maximised QMainWindow are started in turn, 20 pairs; the
// median ratio should stay within 2.
//
//     startup_bench [pairs]

#include "platform/ui/firstpaint.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct Run {
    double ms = -1;        // start to first frame
    double peakMb = -1;    // the process's peak resident memory
};

// Starts the program in a fresh home and waits for its first-paint line.
Run startOnce(const char* program)
{
    Run run;
    QTemporaryDir home;
    const std::string homeVar = "HOME=" + home.path().toStdString();
    const std::string configVar = "XDG_CONFIG_HOME=" + home.path().toStdString() + "/.config";
    const std::string runtimeVar = "XDG_RUNTIME_DIR=" + home.path().toStdString();
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const char* v = *e;
        if (std::strncmp(v, "HOME=", 5) && std::strncmp(v, "XDG_CONFIG_HOME=", 16) &&
            std::strncmp(v, "XDG_RUNTIME_DIR=", 16) && std::strncmp(v, "QT_QPA_PLATFORM=", 16))
            env.emplace_back(v);
    }
    env.push_back(homeVar);
    env.push_back(configVar);
    env.push_back(runtimeVar);
    env.emplace_back("QT_QPA_PLATFORM=offscreen");
    env.emplace_back("ZARARO_FIRST_PAINT_EXIT=1");
    std::vector<char*> envp;
    for (std::string& s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(program), nullptr};

    const double started = firstpaint::clockMs();
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, program, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (failed) {
        close(out[0]);
        return run;
    }
    std::string text;
    char buffer[256];
    ssize_t n;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, size_t(n));
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);

    const size_t at = text.find("clock_ms=");
    if (at != std::string::npos)
        run.ms = std::atof(text.c_str() + at + 9) - started;
    run.peakMb = double(usage.ru_maxrss) / 1024.0;
    return run;
}

struct Figures {
    double min, median, max;
};

Figures figures(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    return {v.front(), median, v.back()};
}

}  // namespace

int main(int argc, char** argv)
{
    const int pairs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    std::vector<double> program, bare, ratio, programMb, bareMb;
    // One start of each first, unmeasured, so that neither pays for a cold file cache.
    startOnce(ZARARO_PROGRAM);
    startOnce(BARE_PROGRAM);
    for (int i = 0; i < pairs; ++i) {
        const Run p = startOnce(ZARARO_PROGRAM);
        const Run b = startOnce(BARE_PROGRAM);
        if (p.ms < 0 || b.ms < 0) {
            std::fprintf(stderr, "pair %d: a program gave no first-paint line\n", i + 1);
            return 1;
        }
        program.push_back(p.ms);
        bare.push_back(b.ms);
        ratio.push_back(p.ms / b.ms);
        programMb.push_back(p.peakMb);
        bareMb.push_back(b.peakMb);
        std::printf("pair %2d: program %6.1f ms, bare %6.1f ms, ratio %.2f\n", i + 1, p.ms, b.ms, p.ms / b.ms);
    }
    const Figures p = figures(program), b = figures(bare), r = figures(ratio);
    const Figures pm = figures(programMb), bm = figures(bareMb);
    std::printf("\nstart to first frame over %d pairs (min / median / max)\n", pairs);
    std::printf("  program     %6.1f / %6.1f / %6.1f ms\n", p.min, p.median, p.max);
    std::printf("  bare window %6.1f / %6.1f / %6.1f ms\n", b.min, b.median, b.max);
    std::printf("  ratio       %6.2f / %6.2f / %6.2f (target: median at most 2.00) %s\n", r.min, r.median, r.max,
                r.median <= 2.0 ? "- met" : "- MISSED");
    std::printf("  peak memory program %.1f MB, bare window %.1f MB (medians)\n", pm.median, bm.median);
    return 0;
}
