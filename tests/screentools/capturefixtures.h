/*
 * Supplies what the screen capture tests need around the tools: a backdrop whose pixels can be
 * checked against a formula, a facade that logs insertions as text, and a helper that answers
 * modal dialogs. A test shows the backdrop, lets a tool grab it and compares the result with
 * patternAt(). What the tool then inserts can be read from the facade's list of calls. Dialog
 * answers must be armed before the code that opens the dialog runs.
 */
#ifndef CAPTUREFIXTURES_H
#define CAPTUREFIXTURES_H

#include "../shell/stubfacadebase.h"
#include "tagresourceitem.h"

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>

// The desktop the tools grab: every pixel's colour tells where it is.
inline QColor patternAt(int x, int y)
{
    // Red and green give the place within a 256-pixel tile and blue tells the tile: (300, 260)
    // gives 44, 4 and 16 + 3 = 19. Colours do not repeat while x is below 4096 and y below 1536.
    return QColor(x % 256, y % 256, ((x / 256) * 16 + (y / 256) * 3) % 256);
}

class PatternBackdrop : public QWidget
{
public:
    PatternBackdrop()
    {
        setWindowFlags(Qt::FramelessWindowHint);
        // Covers the whole virtual desktop. The pattern counts from the widget's corner, so it
        // matches desktop coordinates when that corner is (0, 0).
        setGeometry(QGuiApplication::primaryScreen()->virtualGeometry());
        QImage image(size(), QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixelColor(x, y, patternAt(x, y));
        m_image = image;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, m_image);
    }

private:
    QImage m_image;
};

// The drawing core as the capture uses it: insertions recorded, the page's emptiness given.
class CaptureFacade : public StubDrawFacadeBase, public StubUpdateFacadeBase
{
public:
    // One object plays both facades, so insertions land in the same list in the order they were
    // made.
    IUpdateFacade *getUpdateFacade() override { return this; }
    bool isPageEmpty() override { return pageEmpty; }
    int getCurPageIndex() override { return 4; }
    bool insertPage(int index) override
    {
        calls.append(QStringLiteral("insertPage %1").arg(index));
        return true;
    }
    bool insertTemplate(const QString &file, tagCopyFault * /*fault*/ = nullptr) override
    {
        calls.append(QStringLiteral("insertTemplate ") + file);
        return true;
    }
    bool insertResourceFile(tagResourceItem *item, bool flag) override
    {
        calls.append(QStringLiteral("insertResourceFile %1 %2,%3 %4x%5 %6 %7")
                         .arg(item->nType)
                         .arg(item->pos.x())
                         .arg(item->pos.y())
                         .arg(item->size.width())
                         .arg(item->size.height())
                         .arg(item->strSourcePath)
                         .arg(flag));
        // The copy is made, as the working folder's own would be.
        item->strResolvedPath = item->strSourcePath;
        return true;
    }
    float getViewZoom() override { return 1.0f; }

    bool pageEmpty = true;
    QStringList calls;
};

// Answers the next modal dialog of type T from the event loop; the answer gets the dialog.
template<typename T, typename Answer> void answerDialog(QObject *context, Answer answer)
{
    auto *timer = new QTimer(context);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, context, [timer, answer] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<T *>(widget);
            if (dialog && dialog->isVisible()) {
                // Stopped before answering, since the answer may run an event loop in which
                // another timeout would answer twice.
                timer->stop();
                timer->deleteLater();
                answer(dialog);
                return;
            }
        }
    });
    timer->start();
}

#endif // CAPTUREFIXTURES_H
