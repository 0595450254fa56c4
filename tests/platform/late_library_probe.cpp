// Reads a workbook and writes one with the core library alone, so that the late-library
// test can run it where the workbook libraries cannot be loaded (a test program links the
// zip library itself, which then is always there). Prints what each call answered:
//   read <failure number> <detail>
//   save <1 or 0> <error>

#include "filetools/rules/workbookfile.h"
#include "platform/core/xlsxreader.h"

#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: late_library_probe WORKBOOK-TO-READ WORKBOOK-TO-WRITE\n");
        return 2;
    }
    xlsx::Sheet sheet;
    const xlsx::Read_Result read = xlsx::Read_First_Sheet(QString::fromLocal8Bit(argv[1]), &sheet);
    std::printf("read %d %s\n", int(read.failure), read.detail.toUtf8().constData());
    QString error;
    const bool saved = Save_Workbook(QString::fromLocal8Bit(argv[2]),
                                     [](lxw_workbook*, lxw_worksheet*, QString*) { return true; }, &error);
    std::printf("save %d %s\n", saved ? 1 : 0, error.toUtf8().constData());
    return 0;
}
