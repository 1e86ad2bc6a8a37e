#ifndef FOLVANEPACKAGE_H
#define FOLVANEPACKAGE_H

// The real document package for the tests of the stored form: a new package in a working
// folder of its own, and the object elements of its pages.

#include "ifolvaneument.h"
#include "igraphicbase.h"
#include "iwbfrontpage.h"
#include "iwbobject.h"
#include "pathguard.h"
#include "qmodulelibrary.h"
#include "tagioparam.h"
#include "temproot.h"

#include <QDomDocument>
#include <QFile>
#include <QString>

using FolvaneEntry = IFolvaneument *(*)();

// The document package plug-in, loaded from the application folder as the program loads it.
class FolvanePlugin
{
public:
    // False (see errorString()) when the plug-in or its entry point is missing.
    bool load()
    {
        if (!m_library.load())
            return false;
        m_entry = m_library.entryPoint<FolvaneEntry>();
        return m_entry != nullptr;
    }
    QString errorString() const { return m_library.errorString(); }
    FolvaneEntry entry() const { return m_entry; }

private:
    QModuleLibrary m_library {QStringLiteral("Folvane")};
    FolvaneEntry m_entry = nullptr;
};

// A new document package in a working folder of its own, removed again at the end.
class FolvanePackage
{
public:
    explicit FolvanePackage(FolvaneEntry entry) : m_pDoc(entry ? entry() : nullptr)
    {
        m_bReady = m_pDoc && m_pDoc->init(QString(), true) && m_pDoc->newFile(QString(), true);
    }
    ~FolvanePackage()
    {
        if (!m_pDoc)
            return;
        const QString folder = m_pDoc->getDocPath();
        m_pDoc->release(false);
        PathGuard::removeTreeInside(karveloTempRoot(), folder);
    }
    FolvanePackage(const FolvanePackage &) = delete;
    FolvanePackage &operator=(const FolvanePackage &) = delete;

    bool isReady() const { return m_bReady; }
    IFolvaneument *operator->() const { return m_pDoc; }

    // Writes the object as the only one of a new first page, in an element named `tag`, and
    // saves the page file.
    bool writeFirstPage(IGraphicBase *g, const QString &tag)
    {
        IWBFrontPage *page = m_pDoc->insertFrontPage(0, 1);
        IWBObject *element = page ? page->newWBObject(tag) : nullptr;
        tagIoParam io;
        io.pNode = element;
        const bool saved = element && g->save(&io);
        if (element)
            element->release();
        const bool written = page && saved && page->saveFile();
        if (page)
            page->release();
        return written;
    }

    bool loadFirstPage(QDomDocument &dom) const
    {
        QFile file(m_pDoc->getDocPath() + "/page1.svg");
        return file.open(QIODevice::ReadOnly) && bool(dom.setContent(&file));
    }

private:
    IFolvaneument *m_pDoc;
    bool m_bReady = false;
};

// The first object element of `page` whose class is `cls` (the caller releases it), the ones
// before it released; null when there is none.
inline IWBObject *firstObjectOfClass(IWBFrontPage *page, const QString &cls)
{
    IWBObject *object = page->getFirstWBObject();
    QString objectClass;
    while (object && (object->getClass(objectClass), objectClass != cls)) {
        object->release();
        object = page->getNextWBObject();
    }
    return object;
}

#endif // FOLVANEPACKAGE_H
