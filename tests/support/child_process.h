#pragma once
// Runs a piece of a test in a forked child, so that what it does to its own process (a
// resource limit, an ignored signal, a death) stays there, and hands back what it said.

#include <QByteArray>

#include <functional>

#include <sys/wait.h>
#include <unistd.h>

struct Child_End {
    bool exited = false;  // ended by _exit rather than by a signal
    int signal = 0;       // the signal that ended it, if one did
    QByteArray said;      // what work returned
};

inline Child_End runInChild(const std::function<QByteArray()>& work)
{
    Child_End end;
    int out[2];
    if (::pipe(out) != 0)
        return end;
    const pid_t child = ::fork();
    if (child < 0)
        return end;
    if (child == 0) {
        ::close(out[0]);
        const QByteArray said = work();
        for (qsizetype at = 0; at < said.size();) {
            const ssize_t n = ::write(out[1], said.constData() + at, static_cast<size_t>(said.size() - at));
            if (n <= 0)
                break;
            at += n;
        }
        ::_exit(0);
    }
    ::close(out[1]);
    char buf[4096];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
        end.said.append(buf, n);
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    end.exited = WIFEXITED(status);
    end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return end;
}
