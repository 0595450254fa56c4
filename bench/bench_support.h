#pragma once
// What the benchmarks that weigh a command against one bare statement share: a reporter that
// keeps each benchmark's time, and the closing line that compares the two.

#include "platform/core/events.h"
#include "platform/core/folders.h"
#include "workspace/student.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

// The offscreen platform, unless QT_QPA_PLATFORM asks for another; before the application.
inline void offscreenByDefault()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The program's folders under a home of the benchmark's own, the settings folder made.
inline void homeIn(const QTemporaryDir& dir)
{
    qputenv("HOME", QFile::encodeName(dir.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral(".config"))));
    QDir().mkpath(folders::settingsDir());
}

// The main window as the program starts it: shown, with its start-up work (which follows
// its first frame) done.
inline Student& startedMainWindow()
{
    Student& s = Student::instance();
    s.show();
    s.Form_Activate();
    QElapsedTimer waited;
    waited.start();
    while (!s.startUpWorkDone() && waited.elapsed() < 20000)
        Wait_Ms(10);
    return s;
}

// Prints the usual table and keeps each benchmark's time for the comparison at the end.
class KeepingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

// The closing line: the command's time against the bare statement's and whether the ratio
// stays within target. Nothing is printed unless both ran.
inline void printRatio(const KeepingReporter& reporter, int students, const char* measured, const char* measuredText,
                       const char* bare, const char* bareText, double target)
{
    const auto b = reporter.times.find(bare);
    const auto m = reporter.times.find(measured);
    if (b == reporter.times.end() || m == reporter.times.end() || b->second <= 0)
        return;
    const double ratio = m->second / b->second;
    std::printf("\n%d students: %s %.2f ms, %s %.2f ms, ratio %.2f (target: at most %.2f) %s\n", students,
                measuredText, m->second, bareText, b->second, ratio, target, ratio <= target ? "- met" : "- MISSED");
}

}  // namespace bench
