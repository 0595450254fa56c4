#pragma once
// The rules of handing a result file to the college's results web site: how the upload page
// is recognised, whether the file picked in the page is the open result, and the addresses of
// the site's pages. The size limit the upload command checks first is in
// workspace/rules/uploadsize.h.

#include <QString>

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
