/*
 * Stands in for a drawing page wherever a test saves a document. Its one working path is save(),
 * which writes a page object and then a record object through the document's interfaces, tied
 * together by a graphic id derived from the page id. Pictures set in the public fields beforehand
 * are taken into the package by the resource manager and named by paths relative to the document
 * folder. The other overrides mostly return fixed answers, so a caller can pass through them
 * without changing what save() writes.
 */
#ifndef TESTDRAWPAGE_H
#define TESTDRAWPAGE_H

#include "idrawpage.h"
#include "ifolvaneument.h"
#include "iwbcmd.h"
#include "iwbfrontpage.h"
#include "iwbobject.h"
#include "iwbrecordpage.h"
#include "iwbresmgr.h"

#include <QPixmap>

// A page that writes itself into a package the way the drawing core's page does: page and
// record objects from the package (new ones with flag 1), the package's resource manager,
// one stroke, one recorded command. Everything else is inert.
class TestDrawPage : public IDrawPage
{
public:
    TestDrawPage(int id, const QString &title, const QColor &previewColor)
        : m_nId(id), m_strTitle(title), m_previewColor(previewColor)
    {
    }
    virtual ~TestDrawPage() = default;

    // The fractions 20.5 and 11.25 are exact in binary, so points read back can be compared
    // without a tolerance.
    QList<QPointF> m_stroke {QPointF(10, 20.5), QPointF(11.25, 21)};
    QString m_strImage; // a file the page uses; copied into the package when set
    // Set by save(), as a full path; it stays untouched when m_strImage is empty or the document
    // has no resource manager.
    QString m_strStoredImage; // where the package keeps it
    QStringList m_moreImages; // more pictures, each on an object of its own
    QString m_strFillblock; // a fill block the page uses
    QString m_strRecordImage; // a picture only the page's record names

    // The pixmap is filled at whatever size the caller gave it, so the colour alone tells one
    // page's preview from another's.
    void drawPreview(QPixmap &pixmap, QSize, QRectF *) override { pixmap.fill(m_previewColor); }

    bool save(IFolvaneument *doc, int index, unsigned int flags) override
    {
        // Only the lowest bit counts: 0x1001 has it set and inserts at index, 0x1000 does not and
        // looks the page up by m_nId, ignoring index.
        const bool fresh = flags & 1;
        IWBFrontPage *page = fresh ? doc->insertFrontPage(index, m_nId) : doc->getPageById(m_nId);
        IWBRecordPage *record = fresh ? doc->insertRecPage(index, m_nId) : doc->getRecPageById(m_nId);
        // Either object may be missing without the other, so the one that was obtained is still
        // released before giving up.
        if (!page || !record) {
            if (page)
                page->release();
            if (record)
                record->release();
            return false;
        }
        // May be null, so each call that stores a file checks it first.
        IWBResMgr *resources = doc->getWBResMgr();
        // A page fetched by id may already hold objects; without clearing, a second save would add
        // another stroke beside the first.
        page->clearAllWBObjects();
        page->setPageSize(QSize(800, 600));
        page->setPageTitle(m_strTitle);
        page->setForeground(true);
        IWBObject *object = page->newWBObject("path");
        object->setClass("normalpen");
        // Page 3 gets graphic id 30. The recorded command further down lists the same product, so
        // both must change together.
        object->setgid(m_nId * 10);
        object->setPoints(m_stroke, true);
        if (!m_strImage.isEmpty() && resources) {
            resources->addImageFile(m_strImage, m_strStoredImage);
            // Cuts off the document folder and the slash after it: with the folder "/tmp/doc",
            // "/tmp/doc/a.png" becomes "a.png". This relies on getDocPath() ending without a
            // slash. The picture is named on the stroke itself, not on an object of its own.
            object->setWBObjectAttribute("href", m_strStoredImage.mid(doc->getDocPath().size() + 1));
        }
        object->release();
        // Captures page by reference, so it may be called only until page is released below.
        const auto named = [&](const QString &stored) {
            IWBObject *more = page->newWBObject("image");
            more->setClass("image");
            more->setWBObjectAttribute("href", stored.mid(doc->getDocPath().size() + 1));
            more->release();
        };
        // as_const keeps the loop from detaching the list, and a fresh stored for each file keeps
        // one path from carrying over to the next.
        for (const QString &file : std::as_const(m_moreImages)) {
            QString stored;
            if (resources)
                resources->addImageFile(file, stored);
            named(stored);
        }
        // A fill block is stored through a call of its own, but the page names it as it does a
        // picture.
        if (!m_strFillblock.isEmpty() && resources) {
            QString stored;
            resources->addFillblockFile(m_strFillblock, stored);
            named(stored);
        }
        // The result is kept instead of returned at once, because the record still has to be
        // written and released.
        bool ok = page->saveFile();
        page->release();

        record->clearAllCmdRecords();
        record->setClass("page");
        IWBCmd *cmd = record->newWBCmd("record");
        cmd->setClass("pen");
        cmd->setListGraphicsId({m_nId * 10});
        cmd->release();
        // The page is already saved and released here, so the name of this picture can reach only
        // the record.
        if (!m_strRecordImage.isEmpty() && resources) {
            QString stored;
            resources->addImageFile(m_strRecordImage, stored);
            IWBCmd *inserted = record->newWBCmd("record");
            inserted->setClass("new");
            inserted->setWBCmdAttribute("href", stored.mid(doc->getDocPath().size() + 1));
            inserted->release();
        }
        // saveFile() stands first so that the record is written even when the page failed; the
        // other way round, && would skip it.
        ok = record->saveFile() && ok;
        record->release();
        return ok;
    }

    // A page that will be released must come from new. One on the stack, as in makePackage(), must
    // never get this call.
    void release() override { delete this; }
    // The next save() uses the new id for the lookup and for the stroke's graphic id.
    void setPageId(int id) override { m_nId = id; }
    int getPageId() override { return m_nId; }
    void setDelete(bool) override { }
    bool isDelete() override { return false; }
    void setModify(bool) override { }
    bool isModify() override { return false; }
    void setPageFormate(PageFormat) override { }
    PageFormat getPageFormat() override { return PAGEFORMAT_KVD; }
    // Ignored, so getPageSize() keeps agreeing with the 800 by 600 that save() writes.
    void setPageSize(QSize) override { }
    QSize getPageSize() override { return QSize(800, 600); }
    bool setBgColor(QColor) override { return true; }
    QColor getBgColor() override { return Qt::white; }
    void setSpecialBgColor(bool) override { }
    bool getSpecialBgcolor() override { return false; }
    bool setBgTemplate(const QString &, QSize) override { return true; }
    QString getBgTemplate() override { return QString(); }
    void setPageTitle(const QString &title) override { m_strTitle = title; }
    QString getPageTitle() const override { return m_strTitle; }
    bool setPageGrid(tagPageGrid *) override { return true; }
    // False, with the caller's structure left unfilled, even after setPageGrid() has returned
    // true.
    bool getPageGrid(tagPageGrid *) override { return false; }
    bool isShowGrid() override { return false; }
    bool isHadTemplate() override { return false; }
    void startTopicEdit() override { }
    void endTopicEdit(unsigned int, QRect) override { }
    bool deleteTopic() override { return false; }
    bool isTopicEditting() override { return false; }
    bool isHadTopic() override { return false; }
    IDrawPage *clone() override { return nullptr; }
    IPageTopic *cloneTopic() override { return nullptr; }
    void setTopic(IPageTopic *) override { }
    bool calcPageSize(QSize) override { return true; }
    // Nothing is taken over, here or in the two calls below: the graphics stay with the caller.
    void addGraphic(IGraphicBase *, bool, bool) override { }
    int addGraphics(QList<IGraphicBase *> &, bool, bool) override { return 0; }
    bool insertGraphicAfter(int, IGraphicBase *, bool) override { return false; }
    // Agrees with the single stroke of save() and with isEmpty(), yet getGraphic() returns null,
    // so code that walks the graphics must allow for that.
    int getGraphicsCount() override { return 1; }
    IGraphicBase *removeGraphic(int) override { return nullptr; }
    IGraphicBase *getGraphic(int) override { return nullptr; }
    int getGraphicIndex(int) override { return -1; }
    int cloneGraphics(QList<IGraphicBase *> &, QList<int> &, unsigned int) override { return 0; }
    int getAllGraphics(QList<IGraphicBase *> &, bool) override { return 0; }
    int getAllErasableGraphics(QList<IGraphicBase *> &, bool) override { return 0; }
    int getAllScrapeGraphics(QList<IGraphicBase *> &, bool) override { return 0; }
    int removeAllGraphics() override { return 0; }
    int removeAllGraphics(QList<IGraphicBase *> &) override { return 0; }
    bool isEmpty(bool) override { return false; }
    bool isTopicGraphic(int) override { return false; }
    // The output pointer is not written, so only the count of 0 may be relied on.
    int hittest(QPointF, IGraphicBase **) override { return 0; }
    int hittest(QRect, QList<IGraphicBase *> &) override { return 0; }
    void drawPage(QPicture &, float, QRectF *, bool) override { }
    void drawPage(QPixmap &, float, QRectF *, bool) override { }
    void drawPage(QPainter *, QRectF *, bool, float) override { }
    bool drawTopGraphics(QPixmap &, float, QRectF *, int) override { return false; }
    void updatePreview(QSize) override { }
    void drawPreview(QPainter *, QRectF, bool) override { }
    // The command is neither kept nor deleted and remains the caller's.
    bool pushCmd(ICommandBase *, bool) override { return false; }
    ICommandBase *popCmd(bool) override { return nullptr; }
    ICommandBase *popUndoCmd() override { return nullptr; }
    bool attach(IFolvaneument *, unsigned int) override { return true; }
    bool detach(IFolvaneument *, unsigned int) override { return true; }
    void setReplayFlag(bool) override { }
    void replay(QReplayParam *, QList<int> *) override { }
    // Reports failure: what save() wrote cannot be loaded back through this class.
    bool read(IFolvaneument *, int, unsigned int) override { return false; }

private:
    int m_nId;
    QString m_strTitle;
    QColor m_previewColor;
};

#endif // TESTDRAWPAGE_H
