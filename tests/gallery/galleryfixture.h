#ifndef GALLERYFIXTURE_H
#define GALLERYFIXTURE_H

#include "iuseroptions.h"
#include "qgalleryresourcemgr.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QtMessageHandler>

// A logged-in user as the options manager reports it.
class FakeUser : public IUserOptions
{
public:
    FakeUser(const QString &name, bool admin) : m_name(name), m_admin(admin) { }
    QString getUserName() override { return m_name; }
    bool checkPassword(const QString &) override { return true; }
    bool setPassword(const QString &, const QString &, bool) override { return false; }
    bool isAdministrator() override { return m_admin; }
    int getUserLevel() override { return 0; }

private:
    QString m_name;
    bool m_admin;
};

// An application folder with the two gallery roots.
struct GalleryFolder
{
    QTemporaryDir dir;
    QString app() const { return dir.path(); }
    QString publicRoot() const { return dir.path() + "/Gallerys"; }
    QString userRoot(const QString &name = "bob") const { return dir.path() + "/Users/" + name + "/Gallery"; }

    // Creates the missing parent folders first, as opening a QFile does not. True needs both the
    // open and a full write.
    static bool write(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
    }
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        // The marker keeps a file that cannot be opened distinct from an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    static QByteArray index(const QByteArray &body)
    {
        return "<?xml version='1.0'?>\n<content>" + body + "</content>\n";
    }
    void writePublic(const QByteArray &body) const { write(publicRoot() + "/GalleryIndex.xml", index(body)); }
    void writeUser(const QByteArray &body, const QString &name = "bob") const
    {
        write(userRoot(name) + "/GalleryIndex.xml", index(body));
    }
};

// Collects the warnings written while it lives.
class WarningLog
{
public:
    WarningLog()
    {
        s_lines.clear();
        // The handler is a plain function pointer without an object, so the lines are static. A
        // new log clears those of an earlier one, and messages other than warnings are dropped.
        m_previous = qInstallMessageHandler(&WarningLog::handle);
    }
    ~WarningLog() { qInstallMessageHandler(m_previous); }
    static QStringList lines() { return s_lines; }

private:
    static void handle(QtMsgType type, const QMessageLogContext &, const QString &text)
    {
        if (type == QtWarningMsg)
            s_lines.append(text);
    }
    QtMessageHandler m_previous = nullptr;
    static inline QStringList s_lines;
};

// A store opened for a user, released when it goes.
class OpenStore
{
public:
    OpenStore(const QString &app, IUserOptions *user) : m_store(new QGalleryResourceMgr(app))
    {
        if (user)
            m_store->init(user);
    }
    ~OpenStore()
    {
        if (m_store)
            m_store->release();
    }
    QGalleryResourceMgr *operator->() const { return m_store; }
    QGalleryResourceMgr *get() const { return m_store; }
    void release()
    {
        m_store->release();
        // Set to null so that the destructor does not release the store a second time; nothing may
        // be called through this object afterwards.
        m_store = nullptr;
    }

private:
    QGalleryResourceMgr *m_store;
};

#endif // GALLERYFIXTURE_H
