#ifndef PAGEPACKAGE_H
#define PAGEPACKAGE_H

// Objects written into the first page of a real document package and read back through the
// factory, the way the drawing core's pages do, for packages made new, saved as a file and
// opened again.

#include "folvanepackage.h"
#include "igraphicbase.h"
#include "iresmgr.h"
#include "isombrix.h"
#include "iwbfrontpage.h"
#include "iwbobject.h"
#include "iwbrecordpage.h"
#include "iwbresmgr.h"
#include "pathguard.h"
#include "tagioparam.h"
#include "temproot.h"

#include <QList>
#include <QString>

// A package in a working folder of the caller's choice, made new or opened from a file, and
// removed again at the end.
class PagePackage
{
public:
    explicit PagePackage(FolvaneEntry entry) : m_pDoc(entry ? entry() : nullptr)
    {
        if (m_pDoc)
            m_pDoc->init(QString(), true);
    }
    ~PagePackage()
    {
        if (m_pDoc)
            m_pDoc->release(false);
    }
    PagePackage(const PagePackage &) = delete;
    PagePackage &operator=(const PagePackage &) = delete;

    // A new package working in `name` under the temporary root.
    bool create(const QString &name) { return m_pDoc && m_pDoc->newFile(karveloTempRoot() + name, true); }
    bool open(const QString &file) { return m_pDoc && m_pDoc->openFile(file); }
    QString folder() const { return m_pDoc ? m_pDoc->getDocPath() : QString(); }
    IFolvaneument *operator->() const { return m_pDoc; }

    // Writes the objects, in order, as the content of the first page (id 1) with the flags of
    // the save, the package's own resource manager and working folder, then saves the page.
    bool writePage(const QList<IGraphicBase *> &objects, unsigned int flags)
    {
        IWBFrontPage *page = m_pDoc->insertFrontPage(0, 1);
        IWBRecordPage *record = m_pDoc->insertRecPage(0, 1);
        bool ok = page && record && page->setForeground(true);
        for (IGraphicBase *g : objects) {
            IWBObject *element = ok ? page->newWBObject(QStringLiteral("g")) : nullptr;
            tagIoParam io;
            io.pNode = element;
            io.pWBResMgr = m_pDoc->getWBResMgr();
            io.strTempPath = folder();
            io.nFlags = flags;
            ok = element && g->save(&io) && ok;
            if (element)
                element->release();
        }
        if (ok)
            ok = page->saveFile() && record->saveFile();
        if (page)
            page->release();
        if (record)
            record->release();
        return ok;
    }

    // The objects of the first page, made by `factory` from their class and read with the
    // flags, the registry and this package's working folder; objects whose read fails are
    // released and left out. The caller releases the rest.
    QList<IGraphicBase *> readPage(ISombrix *factory, unsigned int flags = 0, IResMgr *registry = nullptr)
    {
        QList<IGraphicBase *> objects;
        int id = -1;
        IWBFrontPage *page = m_pDoc->getPageByIndex(0, id);
        if (!page)
            return objects;
        for (IWBObject *element = page->getFirstWBObject(); element; element = page->getNextWBObject()) {
            QString cls;
            element->getClass(cls);
            IGraphicBase *g = factory->newGraphic(cls);
            tagIoParam io;
            io.pNode = element;
            io.pResMgr = registry;
            io.pSombrix = factory;
            io.strTempPath = folder();
            io.nFlags = flags;
            if (g && g->read(&io))
                objects.append(g);
            else if (g)
                g->release();
            element->release();
        }
        page->release();
        return objects;
    }

private:
    IFolvaneument *m_pDoc;
};

#endif // PAGEPACKAGE_H
