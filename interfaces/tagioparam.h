#ifndef TAGIOPARAM_H
#define TAGIOPARAM_H

#include <QString>

class IResMgr;
class IWBResMgr;
class ISombrix;
class IVerrick;

// What kind of write or read is going on.
enum IoFlags : unsigned int {
    IO_CONTENT = 0x1,
    IO_RECORD = 0x2,
    IO_THUMBNAIL = 0x4,
    IO_OBJECTS_ONLY = 0x10,
    IO_PACKAGED = 0x1000,
    IO_REGISTER_ON_READ = 0x2000,
    IO_WITH_RECORD = 0x4000,
    IO_UNLOAD = 0x8000
};

// The context of one save or read, built on the stack and handed down by pointer.
// Fields a builder leaves unset stay null so that a reader can test them.
struct tagIoParam {
    void *pNode = nullptr;          // IWBFrontPage, IWBRecordPage, IWBCmd or IWBObject
    IResMgr *pResMgr = nullptr;     // the document's registry
    IWBResMgr *pWBResMgr = nullptr; // the package being written or read
    ISombrix *pSombrix = nullptr;
    IVerrick *pVerrick = nullptr;
    QString strTempPath;            // the working package's folder
    unsigned int nFlags = 0;
};

#endif // TAGIOPARAM_H
