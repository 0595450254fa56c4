#pragma once
// The rules of handing a result file to the college's results web site: the size limit
// (with one compaction before giving up), how the upload page is recognised, whether the
// file picked in the page is the open result, and the addresses of the site's pages.

#include <QString>

#include <functional>

// The size the limit is stated in: bytes / 1,024,000, to two places, halves to the even
// neighbour.
double Upload_Size_Mb(qint64 bytes);
// The largest size that may be uploaded.
constexpr double Upload_Size_Limit = 0.5;
bool Upload_Too_Large(double sizeMb);
// The title of the refusal: "Size: " and the size to one place, then " Mb".
QString Upload_Size_Title(double sizeMb);

struct Upload_Size_Check {
    enum class Outcome { Ready, Too_Large, Compaction_Failed };
    Outcome outcome = Outcome::Ready;
    double sizeMb = 0;     // the last measure taken
    bool compacted = false;
    QString error;         // why the compaction failed
};
// Measures the result file; when it is over the limit it is compacted once (the file is
// replaced only by a complete compacted copy) and measured again. compact defaults to the
// program's compaction of a result file.
using Compact_Function = std::function<bool(const QString& path, QString* error)>;
Upload_Size_Check Check_Upload_Size(const QString& path, const Compact_Function& compact = {});

// An account name as the checks compare it: trimmed and upper-cased, so that the page's
// field and the setting match however either was typed.
QString Normalised_Account(const QString& account);
// The upload page is the one shown when its "username" field holds the expected account.
// An empty expected account recognises no page.
bool Upload_Page_Recognised(const QString& shownAccount, const QString& expectedAccount);

// The file name at the end of a file field's text ("C:\fakepath\EDU111.Rst" gives "EDU111.Rst").
QString File_Field_Name(const QString& fieldText);

// The pages of the results site: the site's scheme and host, then the page's path.
QString Upload_Page_Address(const QString& site);
QString Upload_List_Address(const QString& site);
