// Libraries loaded when first used: a library that is there gives its functions, one that
// is not gives none and says why, naming it. A table of functions is given whole or not at
// all, and the workbook reader and writer say so before they touch a file.

#include "platform/core/latelibrary.h"
#include "platform/core/xlsxreader.h"

#include "support/temp_home.h"
#include "support/workbook_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

TEST(LateLibrary, GivesTheFunctionsOfALibraryThatIsThereAndSaysWhyOneIsNot)
{
    Late_Library math("libm.so.6");
    using Cosine = double (*)(double);
    auto cosine = reinterpret_cast<Cosine>(math.symbol("cos"));
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(math.symbol("no_such_function_here"), nullptr);
    EXPECT_TRUE(math.failure().isEmpty());

    Late_Library missing("libzararo-no-such-library.so.9");
    EXPECT_EQ(missing.symbol("cos"), nullptr);
    EXPECT_TRUE(missing.failure().contains(QStringLiteral("libzararo-no-such-library.so.9")))
        << missing.failure().toStdString();
}

struct Math_Functions {
    double (*cos)(double);
    double (*sqrt)(double);
    double (*extra)(double);
};

template <const char* Extra>
void takeMath(Late_Library& library, Math_Functions& table)
{
    library.take(table.cos, "cos");
    library.take(table.sqrt, "sqrt");
    library.take(table.extra, Extra);
}

constexpr char kSin[] = "sin";
constexpr char kMissing[] = "no_such_function_here";

TEST(LateLibrary, ATableIsGivenWholeOrNotAtAll)
{
    Late_Table<Math_Functions> whole("libm.so.6", takeMath<kSin>);
    const Math_Functions* math = whole.functions();
    ASSERT_NE(math, nullptr) << whole.failure().toStdString();
    EXPECT_DOUBLE_EQ(math->sqrt(16.0), 4.0);
    EXPECT_DOUBLE_EQ(math->extra(0.0), 0.0);
    EXPECT_TRUE(whole.failure().isEmpty());

    // One function missing (a library too old) keeps the whole table back.
    Late_Table<Math_Functions> partial("libm.so.6", takeMath<kMissing>);
    EXPECT_EQ(partial.functions(), nullptr);
    EXPECT_EQ(partial.failure(), "THE LIBRARY libm.so.6 CANNOT BE LOADED: it has no function no_such_function_here");

    Late_Table<Math_Functions> missing("libzararo-no-such-library.so.9", takeMath<kSin>);
    EXPECT_EQ(missing.functions(), nullptr);
    EXPECT_TRUE(missing.failure().startsWith(
        QStringLiteral("THE LIBRARY libzararo-no-such-library.so.9 CANNOT BE LOADED: ")))
        << missing.failure().toStdString();
    EXPECT_TRUE(missing.failure().contains(QStringLiteral("No such file"))) << missing.failure().toStdString();
}

class MissingWorkbookLibrariesTest : public HomeTest {};

// The probe runs where a broken file stands in the loader's way for each workbook library:
// the reader refuses with the library's name before it opens the workbook, and the writer
// before it starts one.
TEST_F(MissingWorkbookLibrariesTest, ReadingAndWritingSayWhichLibraryIsMissing)
{
    const QString libraries = home.file(QStringLiteral("libraries"));
    writeFile(libraries + QStringLiteral("/") + QStringLiteral(ZARARO_LIBZIP_SONAME));
    writeFile(libraries + QStringLiteral("/") + QStringLiteral(ZARARO_XLSXWRITER_SONAME));
    const QString book = home.file(QStringLiteral("book.xlsx"));
    ASSERT_TRUE(writeZip(book, workbookParts("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>")));
    const QString written = home.file(QStringLiteral("out/new.xlsx"));
    QDir().mkpath(home.file(QStringLiteral("out")));

    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_LIBRARY_PATH"), libraries);
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(LATE_LIBRARY_PROBE), {book, written});
    ASSERT_TRUE(probe.waitForFinished(60000));
    ASSERT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    const QStringList lines = QString::fromUtf8(probe.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << lines.join(u'\n').toStdString();

    const QString read = QStringLiteral("read %1 THE LIBRARY %2 CANNOT BE LOADED: ")
                             .arg(int(xlsx::Failure::NoLibrary))
                             .arg(QStringLiteral(ZARARO_LIBZIP_SONAME));
    EXPECT_TRUE(lines[0].startsWith(read)) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("file too short"))) << lines[0].toStdString();
    const QString save =
        QStringLiteral("save 0 THE LIBRARY %1 CANNOT BE LOADED: ").arg(QStringLiteral(ZARARO_XLSXWRITER_SONAME));
    EXPECT_TRUE(lines[1].startsWith(save)) << lines[1].toStdString();
    EXPECT_EQ(QDir(home.file(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden), QStringList{});

    // The same probe where the libraries load reads the workbook and writes one.
    probe.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    probe.start(QStringLiteral(LATE_LIBRARY_PROBE), {book, written});
    ASSERT_TRUE(probe.waitForFinished(60000));
    EXPECT_EQ(QString::fromUtf8(probe.readAllStandardOutput()), "read 0 \nsave 1 \n");
    EXPECT_TRUE(QFileInfo(written).isFile());
}

}  // namespace
