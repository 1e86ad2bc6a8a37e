// Lettrova.so as the drawing core loads it: the one entry point and the interface's operations.
#include "recordingview.h"

#include "ilettrova.h"

#include <QIcon>
#include <QTextDocument>
#include <QtTest>

#include <dlfcn.h>

#include <memory>

class TestLettrovaPlugin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void onlyTheEntryIsExported();
    void editAndRelease();
    void closeBoxThenRelease();
    void pastedTextBecomesAFragment();

private:
    // Looked up once in initTestCase() and shared by the later tests. If that lookup fails, Qt
    // Test runs none of them, so they call it without a null check.
    LettrovaGetInterface m_getInterface = nullptr;
    std::unique_ptr<RecordingView> m_view;
};

void TestLettrovaPlugin::initTestCase()
{
    // Kept mapped for the whole run: Qt keeps pointers into the plug-in's resources.
    void *handle = dlopen(KARVELO_BIN_DIR "/Lettrova.so", RTLD_LAZY | RTLD_NODELETE);
    QVERIFY2(handle, dlerror());
    m_getInterface = reinterpret_cast<LettrovaGetInterface>(dlsym(handle, "get_interface"));
    QVERIFY(m_getInterface);
}

void TestLettrovaPlugin::init()
{
    m_view = std::make_unique<RecordingView>();
    m_view->setGeometry(0, 0, 1000, 700);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

void TestLettrovaPlugin::cleanup()
{
    m_view.reset();
}

void TestLettrovaPlugin::onlyTheEntryIsExported()
{
    // RTLD_NOLOAD gives a handle only if the library is already mapped, so this test depends on
    // initTestCase() having loaded it. The dlclose() below gives back just this extra reference.
    void *handle = dlopen(KARVELO_BIN_DIR "/Lettrova.so", RTLD_LAZY | RTLD_NOLOAD);
    QVERIFY(handle);
    // The mangled names are QLettrovaDialog::release() and QXmlStream::createXmlStream(const
    // QString &). A null result means the dynamic linker cannot find them from outside.
    QVERIFY(!dlsym(handle, "_ZN15QLettrovaDialog7releaseEv"));
    QVERIFY(!dlsym(handle, "_ZN10QXmlStream15createXmlStreamERK7QString"));
    dlclose(handle);
}

void TestLettrovaPlugin::editAndRelease()
{
    ILettrova *editor = m_getInterface(m_view.get());
    QVERIFY(editor);
    QVERIFY(!editor->isVisible());
    QCOMPARE(editor->getGraphicId(), -1);
    editor->setGraphicId(7);
    QCOMPARE(editor->getGraphicId(), 7);

    QString svg
        = QStringLiteral("<svg><text><tspan justification=\"center\" bullet=\"0\"><tspan><tspan "
                         "font-family=\"DejaVu Sans\" font-size=\"20\" font-weight=\"600\">Hello</tspan></tspan>"
                         "</tspan></text></svg>");
    editor->setSvg(svg);
    tagTextFrame frame;
    frame.nFlags = 1;
    frame.borderColor = Qt::red;
    editor->setTextFrame(frame);
    editor->showTextEditCtl(QRectF(100, 200, 200, 60), true);
    editor->activateTextEdit();
    QVERIFY(editor->isVisible());
    // Loading a fragment, setting a frame and opening the editor must not count as a modification.
    QVERIFY(!editor->isModify());
    QCOMPARE(editor->getTextFrame().borderColor, QColor(Qt::red));
    const QString written = editor->getSvg();
    QVERIFY(written.contains(QLatin1String(">Hello<")));
    QVERIFY(written.contains(QLatin1String("justification=\"center\"")));
    QVERIFY(written.contains(QLatin1String("font-weight=\"600\"")));
    // The caller owns the returned document, hence the unique_ptr. The parent check below makes
    // sure that no QObject parent would delete it a second time.
    const std::unique_ptr<QTextDocument> copy(editor->getDocument());
    QCOMPARE(copy->toPlainText(), QStringLiteral("Hello"));
    QVERIFY(!copy->parent());
    QVERIFY(editor->getBound().width() > 0);
    QCOMPARE(editor->getMaxTextListIndent(), -1);

    // The plug-in's own icons are there once it is loaded.
    QVERIFY(!QIcon(QStringLiteral(":/images/linux/textbold.png")).pixmap(16, 16).isNull());

    editor->release();
    // findChildren() searches recursively and would still find objects waiting for deleteLater(),
    // so release() has to destroy the editor before it returns. The pointer must not be used after
    // that call.
    QCOMPARE(m_view->findChildren<QObject *>().size(), 0);
    QVERIFY(m_view->events.isEmpty());
}

void TestLettrovaPlugin::closeBoxThenRelease()
{
    ILettrova *editor = m_getInterface(m_view.get());
    tagText text;
    text.strFamily = QStringLiteral("Sans Serif");
    text.nPointSize = 24;
    text.color = Qt::black;
    editor->setDefaultTextProp(&text);
    editor->showTextEditCtl(QRectF(100, 200, 200, 60), true);
    bool alive = false;
    // The id is read from inside the close notification, so the editor must still exist at that
    // moment. The flag stays false if the callback never runs.
    m_view->onClosed = [editor, &alive] { alive = editor->getGraphicId() == -1; };
    // The close box is hit by position, 14 pixels in from the right edge and 12 down, so moving it
    // in the editor's layout breaks this click.
    QTest::mouseClick(editor, Qt::LeftButton, Qt::NoModifier, QPoint(editor->width() - 14, 12));
    QCOMPARE(m_view->events, QList<int> {2224});
    QVERIFY(alive);
    editor->release();
    QCOMPARE(m_view->findChildren<QObject *>().size(), 0);
}

void TestLettrovaPlugin::pastedTextBecomesAFragment()
{
    ILettrova *editor = m_getInterface(m_view.get());
    QRect rect = m_view->rect();
    QString text = QStringLiteral("first\tline\nsecond");
    // The text is replaced in place: plain text goes in and the fragment comes out. The newline
    // splits it, which is why "second" is expected as the whole content of a run.
    QVERIFY(editor->transferToSvg(rect, text));
    editor->release();
    QVERIFY(text.startsWith(QLatin1String("<svg>")));
    QVERIFY(text.contains(QLatin1String(">second<")));
    QCOMPARE(rect.topLeft(), QPoint(0, 0));
    QVERIFY(rect.width() > 35 && rect.height() > 45);
}

QTEST_MAIN(TestLettrovaPlugin)
#include "tst_lettrovaplugin.moc"
