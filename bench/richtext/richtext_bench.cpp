// Prints how long the editor takes for large texts: a paste must not freeze a lesson.
#include "qlettrovadialog.h"
#include "qtexteditctrl.h"
#include "qtexteditembcontrol.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextCursor>

#include <cstdio>

namespace {

void report(const char *what, qint64 ms)
{
    std::printf("%-60s %6lld ms\n", what, static_cast<long long>(ms));
}

} // namespace

// Each block below times one call on an editor of its own. Building the widget and its input
// happens before the timer starts, so only the call itself is counted. The blocks share the parent
// view, and the fragment the first one writes is what the second one reads, so their order
// matters.
int main(int argc, char **argv)
{
    // Qt picks its platform plug-in while QApplication is constructed, so the default has to be
    // set before that. A value already in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QWidget view;
    view.resize(1200, 900);
    view.show();

    // 2,000 paragraphs of three differently formatted runs.
    QString svg;
    {
        QTextEditEmbControl control(&view);
        QTextCursor cursor(control.getTextEdit()->document());
        QTextCharFormat plain, bold, red;
        plain.setFontPointSize(12);
        bold.setFontPointSize(12);
        bold.setFontWeight(QFont::Bold);
        red.setFontPointSize(18);
        red.setForeground(Qt::red);
        for (int i = 0; i < 2000; ++i) {
            // A new document already holds one empty block, so the first pass adds none and the
            // total is exactly 2,000.
            if (i)
                cursor.insertBlock();
            cursor.insertText(QStringLiteral("Paragraph %1 ").arg(i), plain);
            cursor.insertText(QStringLiteral("bold words "), bold);
            cursor.insertText(QStringLiteral("in red"), red);
        }
        QElapsedTimer timer;
        timer.start();
        svg = control.getSvg();
        report("write a fragment of 2,000 paragraphs x 3 runs", timer.elapsed());
    }
    {
        QTextEditEmbControl control(&view);
        QElapsedTimer timer;
        timer.start();
        control.setSvg(svg);
        report("read it back", timer.elapsed());
    }
    {
        QTextEditEmbControl control(&view);
        control.setGeometry(100, 100, 400, 200);
        control.showOut(true);
        QStringList lines;
        for (int i = 0; i < 2000; ++i)
            lines << QStringLiteral("pasted line %1").arg(i);
        QElapsedTimer timer;
        timer.start();
        // One insertion carries all the lines; each line feed in it starts a new block. Only work
        // done before insertText returns is timed, since no events are processed here.
        control.getTextEdit()->textCursor().insertText(lines.join('\n'));
        report("paste 2,000 lines into a shown framed box, with its refit", timer.elapsed());
    }
    {
        QLettrovaDialog *editor = new QLettrovaDialog(&view);
        QString text;
        // The size before each append becomes that line's number, so the lines differ: the first
        // says 0. The last append may run slightly past the limit.
        while (text.size() < 100 * 1024)
            text += QStringLiteral("Some pasted words\twith a tab, line %1\n").arg(text.size());
        QRect rect(0, 0, 1200, 900);
        QElapsedTimer timer;
        timer.start();
        editor->transferToSvg(rect, text);
        report("turn 100 kB of pasted plain text into a fragment", timer.elapsed());
        editor->release();
    }
    return 0;
}
