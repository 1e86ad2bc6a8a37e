#ifndef TAGLAUNCHTOOLINFO_H
#define TAGLAUNCHTOOLINFO_H

#include <QString>

// One external program the user keeps beside the program's own tools.
struct tagLaunchToolInfo
{
    bool bShown = true; // listed in the tool menu and the tool panel
    QString strName; // label, and the object name that finds the record
    QString strPath; // a program to start, or a document to open
};

#endif // TAGLAUNCHTOOLINFO_H
