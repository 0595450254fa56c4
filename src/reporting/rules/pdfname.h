#pragma once
// Where the preview writes a result sheet as a PDF file: the name comes from the course code
// and the session, the folder from the destination the user ticks.

#include <QString>

// The destination options of the conversion.
enum Pdf_Destination {
    Pdf_To_Documents = 1,  // "My Documents"
    Pdf_To_Desktop = 2,    // "Desktop"
};

// "/" + the course code without its blanks + "_" + the 3rd and 4th characters of the session
// + its last two + ".pdf": EDU 111 in 2024/2025 gives "/EDU111_2425.pdf". The leading
// separator lets the name be appended straight to a folder.
//
// The name is one file name, whatever a header holds: a "/" or a control character (which
// headers written by older versions can carry, say in a session "24/25") is dropped, so the
// file never lands in another folder. Dots and underscores of the code stay.
QString Pdf_File_Name(const QString& courseCode, const QString& session);
// The same for the open course (Course_Code, Course_Session).
QString Pdf_File_Name();

// The folder of a destination (the documents folder or the desktop, made when missing);
// "" for anything else.
QString Pdf_Destination_Folder(int destination);
// The folder of the destination followed by Pdf_File_Name; "" when the destination is none
// of the two.
QString Pdf_Path_Of(int destination, const QString& courseCode, const QString& session);
