#ifndef CONFIGFIXTURE_H
#define CONFIGFIXTURE_H

#include "ioptionsmgr.h"
#include "md5.h"
#include "pathguard.h"
#include "privateappfolder.h"
#include "qmodulelibrary.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QtTest>

// One manager of the real Options.so, released when it goes out of scope.
class OptionsSession
{
public:
    explicit OptionsSession(OptionsGetInterface entry) : m_p(entry()) { }
    ~OptionsSession()
    {
        if (m_p)
            m_p->release(true);
    }
    OptionsSession(const OptionsSession &) = delete;
    OptionsSession &operator=(const OptionsSession &) = delete;
    IOptionsMgr *operator->() const { return m_p; }
    IOptionsMgr *get() const { return m_p; }

private:
    IOptionsMgr *m_p;
};

// The options plug-in from the test's private application folder, and a program that never ran.
class ConfigFixture
{
public:
    bool loadPlugin()
    {
        if (!m_lib.load())
            return false;
        m_entry = m_lib.entryPoint<OptionsGetInterface>();
        return m_entry != nullptr;
    }
    void resetPrograms()
    {
        const QString app = QCoreApplication::applicationDirPath();
        QVERIFY(PathGuard::removeTreeInside(app, usersDir()));
        QVERIFY(QDir(secretDir()).removeRecursively());
    }
    OptionsGetInterface entry() const { return m_entry; }

    static QString usersDir() { return QCoreApplication::applicationDirPath() + "/Users"; }
    static QString userDir(const QString &name) { return usersDir() + "/" + name; }
    static QString shadeDir(const QString &name) { return userDir(name) + "/Image/Shade"; }
    static QString secretDir() { return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + "/smtp"; }
    static QString digest(const QString &text) { return MD5(text.trimmed()).toString(); }

private:
    QModuleLibrary m_lib {QStringLiteral("Options")};
    OptionsGetInterface m_entry = nullptr;
};

namespace ConfigUi {

template<typename W> W *find(QWidget *dialog, const char *name)
{
    W *w = dialog->findChild<W *>(QLatin1String(name));
    // The camera group is never shown and has no parent; its check box is found among all widgets.
    const QList<QWidget *> all = QApplication::allWidgets();
    for (int i = 0; !w && i < all.size(); ++i) {
        if (all[i]->objectName() == QLatin1String(name))
            w = qobject_cast<W *>(all[i]);
    }
    if (!w)
        qWarning("no control %s", name);
    return w;
}

inline QListWidget *pageList(QWidget *dialog)
{
    return dialog->findChild<QListWidget *>(QString(), Qt::FindDirectChildrenOnly);
}

inline QString shownPage(QWidget *dialog)
{
    auto *stack = dialog->findChild<QStackedWidget *>();
    return stack && stack->currentWidget() ? stack->currentWidget()->objectName() : QString();
}

inline QPushButton *applyButton(QWidget *dialog)
{
    return find<QPushButton>(dialog, "btApplication");
}

// A mouse press on the row, as the teacher switches pages.
inline void pressRow(QWidget *dialog, int row)
{
    QListWidget *list = pageList(dialog);
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
}

// Typed text, so the field counts as edited.
inline void typeInto(QLineEdit *field, const QString &text)
{
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Backspace);
    // keyClicks takes ASCII only; other characters arrive as the text of a key the keyboard lacks.
    for (const QChar ch : text) {
        if (ch.unicode() < 128)
            QTest::keyClick(field, char(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// Sets a control the way a teacher does, whatever its kind.
inline void setControl(QWidget *dialog, const QString &name, const QVariant &value)
{
    QWidget *w = find<QWidget>(dialog, qPrintable(name));
    QVERIFY2(w, qPrintable(name));
    if (auto *combo = qobject_cast<QComboBox *>(w))
        combo->setCurrentIndex(value.toInt());
    else if (auto *spin = qobject_cast<QSpinBox *>(w))
        spin->setValue(value.toInt());
    else if (auto *check = qobject_cast<QCheckBox *>(w))
        check->setChecked(value.toBool());
    else if (auto *edit = qobject_cast<QLineEdit *>(w))
        typeInto(edit, value.toString());
    else
        QFAIL(qPrintable("no way to set " + name));
}

inline bool applyEnabled(QWidget *dialog)
{
    dialog->repaint();
    return applyButton(dialog)->isEnabled();
}

} // namespace ConfigUi

#endif // CONFIGFIXTURE_H
