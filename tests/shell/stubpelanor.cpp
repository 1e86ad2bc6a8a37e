// A small drawing core for the program's tests, loaded as Pelanor.so from a private
// application folder. It logs every call the tests look at to "facade.log" beside it, keeps
// documents as tiny marker files and logs users in through the real options manager.
#include "ioptionsmgr.h"
#include "qmodulelibrary.h"
#include "qpageobserverevent.h"
#include "sharedtypes.h"
#include "stubfacadebase.h"
#include "tagresourceitem.h"
#include "temproot.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QWidget>

namespace {

// A test obtains the core from get_interface, calls initialize, works on one document at a time
// and ends with release, which destroys the object. The document is only a path, a modified flag
// and a pixmap: newFile resets all three, while opening and saving set the path and clear the
// flag. This marker is the whole content of a saved document, and openFile accepts a file by it.
// The login goes through the options manager that initialize fetches, so load answers 0 without
// one.
const QByteArray kMarker = "KVD-TEST-DOCUMENT\n";

// Opens and closes the log on every call, so a line has left the program's buffers when the call
// returns and later lines append to it. If the log cannot be opened, the line is dropped silently.
void logLine(const QString &line)
{
    QFile log(QCoreApplication::applicationDirPath() + "/facade.log");
    if (log.open(QIODevice::Append | QIODevice::Text))
        log.write(line.toUtf8() + "\n");
}

// Fixed answers that agree with the core's 800 by 600 pixmap and page at zoom 1.0.
class StubUpdate : public StubUpdateFacadeBase
{
public:
    QSize getCurPageSize() override { return QSize(800, 600); }
    QSize getViewPageSize() override { return QSize(800, 600); }
    float getViewZoom() override { return 1.0f; }
    // Both colour columns apply, so the colour picker offers pen and fill.
    bool isColorEnable() override { return true; }
    bool isFillColorEnable() override { return true; }
};

class StubPelanor final : public StubDrawFacadeBase
{
public:
    virtual ~StubPelanor() = default;
    bool initialize() override
    {
        // A library that does not load or lacks the entry point leaves m_pOptions null, and
        // initialize still returns true.
        m_options.setName(QStringLiteral("Options"));
        if (m_options.load())
            if (auto entry = m_options.entryPoint<OptionsGetInterface>())
                m_pOptions = entry();
        // The pixmap needs its size before newFile runs, because filling a null pixmap does
        // nothing. newFile writes its own line, so the log shows "newFile" before "initialize".
        m_image = QPixmap(800, 600);
        newFile(QSize(-1, -1));
        logLine(QStringLiteral("initialize"));
        return true;
    }
    void release() override
    {
        logLine(QStringLiteral("release"));
        // The manager is released while m_options, the library it came from, is still alive.
        if (m_pOptions)
            m_pOptions->release(true);
        // Works only for an object made with new, as get_interface does. No member may be touched
        // after this.
        delete this;
    }
    void setViewWidget(QWidget *widget) override { m_pView = widget; }
    QPixmap *getImage() override { return &m_image; }
    IOptionsMgr *getOptionsMgr() override { return m_pOptions; }
    IUpdateFacade *getUpdateFacade() override { return &m_update; }
    int load(QString user, QString password) override
    {
        logLine(QStringLiteral("load %1 %2").arg(user, password));
        return m_pOptions ? m_pOptions->load(user, password) : 0;
    }
    int newFile(QSize) override
    {
        logLine(QStringLiteral("newFile"));
        // An empty path is what makes isFileUntitle answer true.
        m_strPath.clear();
        m_bModified = false;
        m_image.fill(Qt::white);
        return 1;
    }
    bool openFile(const QString &path, bool, QProgressDialog *) override
    {
        logLine(QStringLiteral("openFile ") + path);
        QFile file(path);
        // Only the first 18 bytes are compared, so a file with more text after the marker still
        // opens. A missing, empty or shorter file fails.
        const bool ok = file.open(QIODevice::ReadOnly) && file.read(kMarker.size()) == kMarker;
        if (!ok) {
            // A failed open does not keep the previous document: its path and changes are gone,
            // and the log has "newFile" after "openFile".
            newFile(QSize(-1, -1));
            if (m_pView) {
                // sendEvent delivers before it returns, so the event can live on the stack, and
                // the view sees a document that is already blank.
                QEvent damaged {QEvent::Type(DamagedFileEventType)};
                QCoreApplication::sendEvent(m_pView, &damaged);
            }
            return false;
        }
        m_strPath = QFileInfo(path).absoluteFilePath();
        m_bModified = false;
        return true;
    }
    int saveFile(const QString &path, bool, QProgressDialog *) override
    {
        // An empty path means saving under the current name. For an untitled document both are
        // empty, and the save fails with 1; success is 0.
        const QString target = path.isEmpty() ? m_strPath : path;
        logLine(QStringLiteral("saveFile ") + target);
        const bool pdf = target.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
        // QSaveFile replaces the target only in commit, so a failed save leaves the old file as it
        // was. commit also reports an earlier write error, which is why write is not checked.
        QSaveFile file(target);
        if (target.isEmpty() || !file.open(QIODevice::WriteOnly))
            return 1;
        file.write(pdf ? QByteArray("%PDF-1.4\n") : kMarker);
        if (!file.commit())
            return 1;
        // A PDF is a copy: the document keeps its name and its changes.
        if (pdf)
            return 0;
        m_strPath = QFileInfo(target).absoluteFilePath();
        m_bModified = false;
        return 0;
    }
    bool saveDocFile() override { return true; }
    bool isFileUntitle() override { return m_strPath.isEmpty(); }
    bool setFileModified(bool modified) override
    {
        m_bModified = modified;
        return true;
    }
    bool isFileModified() override { return m_bModified; }
    QString getFilePathName() const override { return m_strPath; }
    QString getDocPath() const override { return karveloTempRoot() + "doc-test"; }
    QSize getPageSize(int) override { return QSize(800, 600); }
    int getPagesCount() override { return 1; }
    float getViewZoom() override { return 1.0f; }
    void selectArrow(const QString &) override { }
    void mousePressEvent(int id, QPointF pos, unsigned int flags) override
    {
        logLine(QStringLiteral("press %1 %2 %3 %4").arg(id).arg(pos.x()).arg(pos.y()).arg(flags));
        // Starts a stroke: a press at 10,10 and moves to 20,10 and 20,30 draw two joined segments.
        m_last = pos;
    }
    void mouseMoveEvent(int, QPointF pos, unsigned int) override
    {
        // A negative x means that no stroke is under way.
        if (m_last.x() < 0)
            return;
        QPainter painter(&m_image);
        painter.setPen(QPen(Qt::darkBlue, 3));
        painter.drawLine(m_last, pos);
        m_last = pos;
    }
    void mouseReleaseEvent(int id, QPointF pos, unsigned int flags) override
    {
        logLine(QStringLiteral("release %1 %2 %3 %4").arg(id).arg(pos.x()).arg(pos.y()).arg(flags));
        m_last = QPointF(-1, -1);
        // A release with flags 0 marks the document modified even when no move drew anything.
        if (flags == 0)
            m_bModified = true;
    }
    void mousePressEvent(QMouseEvent *) override { }
    void mouseMoveEvent(QMouseEvent *) override { }
    void mouseReleaseEvent(QMouseEvent *) override { }
    void keyPressEvent(QKeyEvent *) override { logLine(QStringLiteral("keyPress")); }
    void keyReleaseEvent(QKeyEvent *) override { logLine(QStringLiteral("keyRelease")); }
    int selectFirstPage() override
    {
        logLine(QStringLiteral("selectFirstPage"));
        return 0;
    }
    int selectNextPage() override
    {
        logLine(QStringLiteral("selectNextPage"));
        return 0;
    }
    bool insertResourceFile(tagResourceItem *item, bool) override
    {
        logLine(QStringLiteral("insertResourceFile ") + item->strSourcePath);
        return true;
    }
    QColor setPenColor(QColor color) override
    {
        // name() gives #rrggbb, so the log does not show a colour's alpha.
        logLine(QStringLiteral("setPenColor ") + color.name());
        return color;
    }
    QColor setFillColor(QColor color, bool fill) override
    {
        logLine(QStringLiteral("setFillColor ") + color.name() + (fill ? " fill" : ""));
        return color;
    }
    bool modifyPageBgColor(QColor color) override
    {
        logLine(QStringLiteral("modifyPageBgColor ") + color.name());
        return true;
    }
    void removeDoc(QString path) override { logLine(QStringLiteral("removeDoc ") + path); }
    void clearTempDir() override { logLine(QStringLiteral("clearTempDir")); }

private:
    QModuleLibrary m_options;
    IOptionsMgr *m_pOptions = nullptr;
    StubUpdate m_update;
    QWidget *m_pView = nullptr;
    QPixmap m_image;
    QString m_strPath;
    bool m_bModified = false;
    // Starts outside the page, so a move before the first press draws nothing.
    QPointF m_last {-1, -1};
};

} // namespace

// The caller ends the object with release, not delete. Until initialize has run, the pixmap is
// null and there is no options manager.
KARVELO_EXPORT IDrawFacade *get_interface()
{
    return new StubPelanor;
}
