#pragma once
// Points HOME (and the XDG folders) at a fresh temporary folder for one test, and resets
// the program's shared state.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class TempHome {
public:
    TempHome();
    ~TempHome();
    QString path() const { return m_dir.path(); }
    // A path under the temporary home.
    QString file(const QString& relative) const;

private:
    QTemporaryDir m_dir;
    QByteArray m_oldHome;
    QByteArray m_oldConfig;
};

// Fixture base: every test gets its own home and a clean shared state.
class HomeTest : public ::testing::Test {
protected:
    TempHome home;
};

// Writes bytes to a file, creating its folder.
void writeFile(const QString& path, const QByteArray& bytes = {});
QByteArray readFile(const QString& path);
