#ifndef QMYAPPLICATION_H
#define QMYAPPLICATION_H

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QString>

class PointerTrail;
class QWidget;

// The record of one single-instance id: an X11 selection named by the login and the id, and
// the hidden window that owns it and receives messages as a property.
class QtSingletonSysPrivate
{
public:
    QtSingletonSysPrivate();
    QString login() const;
    // UTF-8 bytes of text, every byte outside the X Portable Character Set replaced by "-".
    QByteArray toXPCS(const QString &text) const;

    unsigned long m_selectionAtom = 0;
    unsigned long m_typeAtom = 0;
    QWidget *m_pListener = nullptr;
    QByteArray m_xpcs;
};

// The program's application object: a QApplication that finds out whether a process of the
// same user already holds an id on the X11 display and passes it a short message.
class QMyApplication : public QApplication, public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    QMyApplication(int &argc, char **argv);
    ~QMyApplication() override;

    void init(const QString &id);
    void sysCleanup();
    void release();
    QString id() const;
    bool isRunning() const;
    void initialize(bool activate);
    QByteArray selectionName() const;
    // The guard needs the X11 platform; elsewhere every check answers "not running".
    bool hasX11() const;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    static constexpr int kMaxMessageBytes = 4096;

public slots:
    bool sendMessage(const QString &message, int timeout = 5000);
    void activateMainWidget();

signals:
    void messageReceived(const QString &message);

private:
    QString *m_pId = nullptr;
    QtSingletonSysPrivate *m_pSys = nullptr;
    // The listener of an owned id; it outlives release() so the selection stays held.
    QWidget *m_pOwnedListener = nullptr;
    unsigned long m_ownedSelection = 0;
    unsigned long m_ownedType = 0;
    PointerTrail *m_pPointerTrail = nullptr;
};

#endif // QMYAPPLICATION_H
