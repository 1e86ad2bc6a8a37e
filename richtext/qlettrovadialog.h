#ifndef QLETTROVADIALOG_H
#define QLETTROVADIALOG_H

#include "ilettrova.h"
#include "qtexteditembcontrol.h"

#include <QPointer>
#include <QTextBlock>
#include <QTextCharFormat>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QFontComboBox;
class QLabel;
class QPushButton;
class QTextEditCtrl;
class QTextboxProperties;
class QToolBar;

// The plain event the editor's window sends to the drawing view when the user closes it.
constexpr int EditorClosedEvent = 2224;

// The rich-text editor: a frameless tool window with the format tool bars above the text box
// it places on the drawing view, and the converter between that box's text and the SVG text
// fragment of a text object.
class QLettrovaDialog : public ILettrova
{
    Q_OBJECT

public:
    explicit QLettrovaDialog(QWidget *parent);
    ~QLettrovaDialog() override;

    // ILettrova
    void release() override;
    int getGraphicId() override;
    void setGraphicId(int id) override;
    QRect getBound() override;
    bool isModify() override;
    void setText(QString &text) override;
    QString getSvg() override;
    void setSvg(QString &svg) override;
    void showTextEditCtl(QRectF rect, bool framed) override;
    QTextDocument *getDocument() override;
    void activateTextEdit() override;
    void setDefaultTextProp(tagText *text) override;
    void setTextFrame(tagTextFrame frame) override;
    tagTextFrame getTextFrame() override;
    bool transferToSvg(QRect &rect, QString &text) override;
    int getMaxTextListIndent() override;

    void setDefaultTextCharFormat();

    // The pieces, for the program's own tests of the window.
    QTextEditEmbControl *embControl() const { return m_pEmbControl.data(); }
    QTextEditCtrl *textEdit() const { return m_pTextEdit; }
    QTextboxProperties *propertiesDialog() const { return m_pProperties; }
    QComboBox *sizeBox() const { return m_pSizeBox; }
    QFontComboBox *familyBox() const { return m_pFamilyBox; }

    enum Button {
        AlignLeft,
        AlignCenter,
        Italic,
        AlignRight,
        Bold,
        Properties,
        FontColor,
        Underline,
        DecreaseIndent,
        IncreaseIndent,
        Bullets,
        Subscript,
        Superscript,
        Symbol,
        ButtonCount
    };
    QPushButton *button(Button which) const { return m_buttons[which]; }

    static QRect closeBoxRect(int width) { return QRect(width - 25, 4, 22, 17); }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    void textSize(const QString &text);
    void textFamily(const QString &family);
    void textAlign(QAbstractButton *button);
    void textColor();
    void textProperties();
    void textBold();
    void textItalic();
    void textUnderline();
    void textInsShrink();
    void textDesShrink();
    void textStyle();
    void textSubScript();
    void textSuperScript();
    void slotInsertSymbol();
    void currentCharFormatChanged(const QTextCharFormat &format);
    void cursorPositionChanged();
    void slotQuit();

private:
    void buildToolBars();
    QPushButton *makeButton(const QString &icon, const char *tip, bool checkable);
    void mergeFormatOnWordOrSelection(const QTextCharFormat &format);
    void fontChanged(const QFont &font);
    void colorChanged(const QColor &color);
    void alignmentChanged(Qt::Alignment alignment);
    // Sets every control of the bar from the format and the paragraph at the cursor.
    void showFormatAtCursor();
    static QRegion roundedRect(const QRect &rect, int radius);
    // Where a popup of `size` opens at `anchor` of this window, kept inside the view.
    QPoint popupPlace(const QPoint &anchor, const QSize &size) const;

    QWidget *m_pParentView = nullptr;
    // Owned here although the view is its parent; the view may also delete it first.
    QPointer<QTextEditEmbControl> m_pEmbControl;
    QTextEditCtrl *m_pTextEdit = nullptr;
    QTextboxProperties *m_pProperties = nullptr;
    QComboBox *m_pSizeBox = nullptr;
    QPushButton *m_buttons[ButtonCount] = {};
    QFontComboBox *m_pFamilyBox = nullptr;
    QLabel *m_pCloseLabel = nullptr;
    QToolBar *m_pToolBar1 = nullptr;
    QToolBar *m_pToolBar2 = nullptr;
    QButtonGroup *m_pAlignGroup = nullptr;
    bool m_bFramed = true;
    bool m_bDestroying = false;
    int m_nGraphicId = -1;
    tagTextFrame m_textFrame;
    QTextCharFormat m_defaultFormat;
    // What the bar set while the cursor stood in an empty paragraph: it holds there until text is
    // typed or the cursor leaves, over the default format that a press in that paragraph brings.
    QTextCharFormat m_emptyParagraphFormat;
    QTextBlock m_emptyParagraph;
    int m_nDragX = 0;
    int m_nDragY = 0;
    bool m_bDragging = false;
};

#endif // QLETTROVADIALOG_H
