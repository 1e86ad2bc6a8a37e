// The format tool bars of the editing window and what their controls do to the text.
#include "qlettrovadialog.h"

#include "qtextboxproperties.h"
#include "qtextcolordialog.h"
#include "qtexteditctrl.h"
#include "qtexteditembcontrol.h"
#include "qtexteditsymboldialog.h"
#include "safenumbers.h"
#include "textblocks.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QToolBar>

// The window is the button's first parent; buildToolBars() then hands it to a tool bar with
// addWidget(). An empty icon path is accepted and gives a blank button, as for FontColor, whose
// picture is drawn later by colorChanged(). The tip is looked up with tr() at run time, so the
// text passed in must match the translation source exactly.
QPushButton *QLettrovaDialog::makeButton(const QString &icon, const char *tip, bool checkable)
{
    auto *button = new QPushButton(QIcon(icon), QString(), this);
    button->setToolTip(tr(tip));
    button->setCheckable(checkable);
    return button;
}

// The controls are wired to signals that come from user action (textActivated, clicked,
// buttonClicked). Setting them from code, as fontChanged(), alignmentChanged() and
// showFormatAtCursor() do, therefore does not run the formatting slots. A signal such as
// currentIndexChanged or toggled would write the displayed format back into the text on each
// cursor move.
void QLettrovaDialog::buildToolBars()
{
    QFont boxFont;
    boxFont.setPointSize(9);
    boxFont.setWeight(QFont::Normal);
    boxFont.setStyle(QFont::StyleNormal);

    m_pToolBar1 = new QToolBar(this);
    m_pToolBar1->setGeometry(2, 25, width() - 6, m_pToolBar1->height());

    m_pFamilyBox = new QFontComboBox(this);
    m_pFamilyBox->setEditable(false);
    m_pFamilyBox->setFont(boxFont);
    // Without NoFocus a click on the box would take the keyboard focus away from the text being
    // edited. The size box follows the same rule.
    m_pFamilyBox->setFocusPolicy(Qt::NoFocus);
    m_pFamilyBox->setToolTip(tr("Font Name"));
    connect(m_pFamilyBox, &QComboBox::textActivated, this, &QLettrovaDialog::textFamily);
    m_pToolBar1->addWidget(m_pFamilyBox);
    m_pToolBar1->addSeparator();

    m_pSizeBox = new QComboBox(this);
    m_pSizeBox->setFont(boxFont);
    m_pSizeBox->setFocusPolicy(Qt::NoFocus);
    m_pSizeBox->setToolTip(tr("Font Size"));
    const QList<int> sizes = QFontDatabase::standardSizes();
    for (const int size : sizes)
        m_pSizeBox->addItem(QString::number(size));
    // findText() returns -1 when the application's point size is not among the standard sizes, and
    // the box then starts with nothing selected.
    m_pSizeBox->setCurrentIndex(m_pSizeBox->findText(QString::number(QApplication::font().pointSize())));
    connect(m_pSizeBox, &QComboBox::textActivated, this, &QLettrovaDialog::textSize);
    m_pToolBar1->addWidget(m_pSizeBox);
    m_pToolBar1->addSeparator();

    m_buttons[AlignLeft] = makeButton(QStringLiteral(":/images/linux/textleft.png"), "Align Left", true);
    m_buttons[AlignCenter] = makeButton(QStringLiteral(":/images/linux/textcenter.png"), "Centered", true);
    m_buttons[AlignRight] = makeButton(QStringLiteral(":/images/linux/textright.png"), "Align Right", true);
    m_buttons[AlignLeft]->setChecked(true);
    // The exclusive group keeps one alignment button down at a time, so alignmentChanged() has to
    // check just the right one and the others come up by themselves.
    m_pAlignGroup = new QButtonGroup(this);
    m_pAlignGroup->setExclusive(true);
    for (const Button b : {AlignLeft, AlignCenter, AlignRight}) {
        m_pAlignGroup->addButton(m_buttons[b]);
        m_pToolBar1->addWidget(m_buttons[b]);
    }
    connect(m_pAlignGroup, &QButtonGroup::buttonClicked, this, &QLettrovaDialog::textAlign);
    m_pToolBar1->addSeparator();

    m_buttons[FontColor] = makeButton(QString(), "Font Color", false);
    connect(m_buttons[FontColor], &QPushButton::clicked, this, &QLettrovaDialog::textColor);
    m_pToolBar1->addWidget(m_buttons[FontColor]);

    m_pToolBar2 = new QToolBar(this);
    // The second bar is placed from the first one's geometry, so it must come after it.
    // QRect::bottom() is y + height - 1, hence the + 1; the 4 is the gap. With a first bar 30 high
    // at y 25, bottom() is 54 and this bar starts at y 59.
    m_pToolBar2->setGeometry(m_pToolBar1->x(), m_pToolBar1->geometry().bottom() + 1 + 4, 429, m_pToolBar2->height());
    m_pToolBar2->setFixedWidth(429);

    struct Entry
    {
        Button button;
        const char *icon;
        const char *tip;
        bool checkable;
        void (QLettrovaDialog::*slot)();
        bool separatorAfter;
    };
    // The order of the rows is the order on the bar, while the enum value in each row picks the
    // slot in m_buttons. Rows can be moved without touching the enum, but each value needs its row
    // or an assignment above, because other methods use m_buttons without a null check.
    const Entry entries[] = {
        {Properties, ":/images/linux/frame.png", "Textbox Properties", false, &QLettrovaDialog::textProperties, true},
        {Bold, ":/images/linux/textbold.png", "Bold", true, &QLettrovaDialog::textBold, false},
        {Italic, ":/images/linux/textitalic.png", "Italic", true, &QLettrovaDialog::textItalic, false},
        {Underline, ":/images/linux/textunder.png", "Underline", true, &QLettrovaDialog::textUnderline, true},
        {DecreaseIndent, ":/images/linux/decshrink.png", "Decrease Indent", false, &QLettrovaDialog::textDesShrink,
            false},
        {IncreaseIndent, ":/images/linux/insshrink.png", "Increase Indent", false, &QLettrovaDialog::textInsShrink,
            false},
        {Bullets, ":/images/linux/bullet_list.png", "Bullets On/Off", true, &QLettrovaDialog::textStyle, true},
        {Subscript, ":/images/linux/subscript.png", "Subscript", true, &QLettrovaDialog::textSubScript, false},
        {Superscript, ":/images/linux/superscript.png", "Superscript", true, &QLettrovaDialog::textSuperScript, false},
        {Symbol, ":/images/linux/insert_symbol.png", "Special Character", false, &QLettrovaDialog::slotInsertSymbol,
            false},
    };
    for (const Entry &e : entries) {
        m_buttons[e.button] = makeButton(QString::fromLatin1(e.icon), e.tip, e.checkable);
        connect(m_buttons[e.button], &QPushButton::clicked, this, e.slot);
        m_pToolBar2->addWidget(m_buttons[e.button]);
        if (e.separatorAfter)
            m_pToolBar2->addSeparator();
    }
}

// Merging carries just the properties set in the given format, so making text bold leaves its
// family, size and colour alone. With a selection the change goes to the selected text; without
// one it applies to what is typed next. No word is selected here when the selection is empty.
void QLettrovaDialog::mergeFormatOnWordOrSelection(const QTextCharFormat &format)
{
    QTextCursor cursor = m_pTextEdit->textCursor();
    // An empty paragraph still has length 1, for its separator. There the settings are also
    // collected in m_emptyParagraphFormat, so bold followed by italic in the same paragraph keeps
    // both; a different paragraph starts again from an empty format.
    if (!cursor.hasSelection() && cursor.block().length() <= 1) {
        if (cursor.block() != m_emptyParagraph)
            m_emptyParagraphFormat = QTextCharFormat();
        m_emptyParagraph = cursor.block();
        m_emptyParagraphFormat.merge(format);
    }
    cursor.mergeCharFormat(format);
    m_pTextEdit->mergeCurrentCharFormat(format);
    // A new size or family can change the room the text needs, so the text box is fitted again
    // after each format change.
    m_pEmbControl->adjustedTextEditSize();
}

// A family or size that is not in its list makes findText() return -1 and leaves that box blank,
// rather than showing a value the text does not have.
void QLettrovaDialog::fontChanged(const QFont &font)
{
    m_pFamilyBox->setCurrentIndex(m_pFamilyBox->findText(font.family(), Qt::MatchExactly | Qt::MatchCaseSensitive));
    m_pSizeBox->setCurrentIndex(
        m_pSizeBox->findText(QString::number(font.pointSize()), Qt::MatchExactly | Qt::MatchCaseSensitive));

    // Bold is offered when the family has a style named exactly "Bold", in any letter case; "Bold
    // Italic" alone does not count. For other families the button is disabled and shown unchecked,
    // whatever weight the text has.
    bool hasBold = false;
    const QStringList styles = QFontDatabase::styles(font.family());
    for (const QString &style : styles)
        hasBold = hasBold || style.compare(QLatin1String("Bold"), Qt::CaseInsensitive) == 0;
    m_buttons[Bold]->setEnabled(hasBold);
    m_buttons[Bold]->setChecked(hasBold && font.weight() > QFont::Normal);
    m_buttons[Italic]->setChecked(font.style() != QFont::StyleNormal);
    m_buttons[Underline]->setChecked(font.underline());

    // A large list item carries one extra level so its bullet has room.
    QTextCursor cursor = m_pTextEdit->textCursor();
    const QTextBlock block = cursor.block();
    cursor.beginEditBlock();
    // This step edits the text while the bar is being updated. The test for indent 0 keeps it from
    // repeating: once the item stands at level 1, later calls leave it alone. textDesShrink()
    // refuses to take such an item back to 0, which this step would undo.
    if (block.blockFormat().indent() == 0 && block.textList() && TextBlocks::hasFirstFragment(block)
        && int(TextBlocks::firstFragmentPointSize(block)) > TextBlocks::LargeListSize - 1)
        TextBlocks::setIndent(cursor, 1);
    cursor.endEditBlock();
}

void QLettrovaDialog::colorChanged(const QColor &color)
{
    QPixmap swatch(16, 16);
    swatch.fill(color);
    m_buttons[FontColor]->setIcon(QIcon(swatch));
}

// The tests use bits, so flags combined with a vertical alignment still match. Justified text
// matches none of them and leaves the buttons as they were.
void QLettrovaDialog::alignmentChanged(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignLeft)
        m_buttons[AlignLeft]->setChecked(true);
    else if (alignment & Qt::AlignHCenter)
        m_buttons[AlignCenter]->setChecked(true);
    else if (alignment & Qt::AlignRight)
        m_buttons[AlignRight]->setChecked(true);
}

void QLettrovaDialog::textSize(const QString &text)
{
    const qreal size = text.toDouble();
    if (size <= 0)
        return;
    QTextCharFormat format;
    format.setFontPointSize(size);
    mergeFormatOnWordOrSelection(format);
}

void QLettrovaDialog::textFamily(const QString &family)
{
    QTextCharFormat format;
    format.setFontFamilies(QStringList {family});
    mergeFormatOnWordOrSelection(format);
}

void QLettrovaDialog::textAlign(QAbstractButton *button)
{
    if (button == m_buttons[AlignLeft])
        m_pTextEdit->setAlignment(Qt::AlignLeft);
    else if (button == m_buttons[AlignCenter])
        m_pTextEdit->setAlignment(Qt::AlignHCenter);
    else if (button == m_buttons[AlignRight])
        m_pTextEdit->setAlignment(Qt::AlignRight);
    m_pEmbControl->adjustedTextEditSize();
}

// If the popup would pass the right or bottom edge, it is pushed back by the excess. With a view
// from x 0 to 800 and a popup 200 wide placed at 700, 700 + 200 is over 800, so x becomes 600.
QPoint QLettrovaDialog::popupPlace(const QPoint &anchor, const QSize &size) const
{
    QPoint place = mapToParent(anchor);
    const QRect view = m_pParentView->geometry();
    if (place.x() + size.width() > view.x() + view.width())
        place.setX(view.x() + view.width() - size.width());
    if (place.y() + size.height() > view.y() + view.height())
        place.setY(view.y() + view.height() - size.height());
    return place;
}

void QLettrovaDialog::textColor()
{
    // exec() runs its own event loop, in which both this window and the palette, a child of the
    // view, can be deleted. Both are therefore held in QPointers, and the colour is read before
    // the palette is deleted.
    const QPointer<QLettrovaDialog> self(this);
    const QPushButton *button = m_buttons[FontColor];
    QPointer<QTextColorDialog> palette = new QTextColorDialog(m_pParentView);
    palette->setGeometry(
        QRect(popupPlace(QPoint(button->x() + button->width(), button->y() + button->height()), palette->size()),
            palette->size()));
    const int result = palette->exec();
    const QColor color = palette ? palette->getColor() : QColor();
    delete palette;
    // The edit may have ended, and this editor been released, while the palette was open.
    if (!self || result != QDialog::Accepted || !color.isValid())
        return;
    QTextCharFormat format;
    format.setForeground(QBrush(color));
    colorChanged(color);
    mergeFormatOnWordOrSelection(format);
}

void QLettrovaDialog::slotInsertSymbol()
{
    const QPointer<QLettrovaDialog> self(this);
    const QPushButton *button = m_buttons[Symbol];
    QPointer<QTextEditSymbolDialog> picker = new QTextEditSymbolDialog(m_pParentView);
    // The button's position is relative to the second tool bar, so the bar's height and one and a
    // half button heights are added to get below it. With a button 24 high at y 3 in a bar 30
    // high, the anchor is at 3 + 30 + 36 = 69.
    const QPoint anchor(
        button->x() + button->width(), button->y() + m_pToolBar2->height() + (3 * button->height()) / 2);
    picker->setGeometry(QRect(popupPlace(anchor, picker->size()), picker->size()));
    const int result = picker->exec();
    const QString symbol = picker ? picker->getSymbol() : QString();
    delete picker;
    // No member may be used before this test, since the editor can be gone once exec() returns.
    if (!self)
        return;
    // textCursor() returns a copy, but inserting through it changes the document itself and
    // replaces a selection if there is one.
    if (result == QDialog::Accepted && !symbol.isEmpty())
        m_pTextEdit->textCursor().insertText(symbol);
    m_pEmbControl->adjustedTextEditSize();
}

void QLettrovaDialog::textProperties()
{
    if (!m_pProperties)
        return;
    // The dialog object is reused, so it is loaded from m_textFrame each time; otherwise it would
    // open with choices left from a cancelled run.
    m_pProperties->setTextFrame(m_textFrame);
    // setWindowFlags() hides the window, so show() has to follow, here and after the dialog. While
    // the dialog is open the window runs without X11BypassWindowManagerHint, which puts it under
    // the window manager's control.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    show();

    const QPointer<QLettrovaDialog> self(this);
    const QPointer<QTextboxProperties> dialog(m_pProperties);
    const int result = dialog->exec();
    // Released while the dialog was open: nothing here exists any more.
    if (!self)
        return;
    if (result == QDialog::Accepted && dialog) {
        m_textFrame = dialog->getTextFrame();
        m_pEmbControl->setTextFrame(m_textFrame);
        // The frame is kept in m_textFrame, apart from the text, so the document is marked as
        // modified by hand. OK does this even if the frame is unchanged.
        m_pTextEdit->document()->setModified(true);
    }
    // During destruction the window must not be shown again.
    if (!m_bDestroying) {
        setWindowFlags(Qt::Tool | Qt::X11BypassWindowManagerHint);
        show();
    }
}

void QLettrovaDialog::textBold()
{
    QTextCharFormat format;
    // A checkable button has already switched when clicked arrives, so isChecked() is the state
    // the user wants. Normal weight is set explicitly, because merging a format without a weight
    // would leave the text bold. Italic and underline work the same way.
    format.setFontWeight(m_buttons[Bold]->isChecked() ? QFont::Bold : QFont::Normal);
    mergeFormatOnWordOrSelection(format);
}

void QLettrovaDialog::textItalic()
{
    QTextCharFormat format;
    format.setFontItalic(m_buttons[Italic]->isChecked());
    mergeFormatOnWordOrSelection(format);
}

void QLettrovaDialog::textUnderline()
{
    QTextCharFormat format;
    format.setFontUnderline(m_buttons[Underline]->isChecked());
    mergeFormatOnWordOrSelection(format);
}

void QLettrovaDialog::textInsShrink()
{
    QTextCursor cursor = m_pTextEdit->textCursor();
    cursor.beginEditBlock();
    const int w = SafeNumbers::toInt(m_pTextEdit->document()->indentWidth());
    const QTextList *list = cursor.currentList();
    const int l = list ? list->format().indent() : 0;
    const int b = cursor.blockFormat().indent();
    const int m = m_pEmbControl->getMaxFontPointSize();
    // The new level is taken only if the indent, plus room for the largest font, stays narrower
    // than the text box. With an indent width of 40, paragraph level 1, list level 1 and size 12,
    // the sum is 12 + 3 * 40 = 132, so a box 132 wide refuses and one 133 wide accepts.
    if (m + (b + l + 1) * w < m_pTextEdit->width())
        TextBlocks::setIndent(cursor, b + 1);
    cursor.endEditBlock();
    m_pEmbControl->adjustedTextEditSize();
}

void QLettrovaDialog::textDesShrink()
{
    QTextCursor cursor = m_pTextEdit->textCursor();
    cursor.beginEditBlock();
    const QTextBlock block = cursor.block();
    const int b = cursor.blockFormat().indent();
    // A large list item at level 1 holds the extra level its bullet needs, so it is not reduced
    // further. Other paragraphs can go down to 0.
    const bool keep = block.textList() && b == 1 && TextBlocks::hasFirstFragment(block)
        && int(TextBlocks::firstFragmentPointSize(block)) > TextBlocks::LargeListSize - 1;
    if (b > 0 && !keep)
        TextBlocks::setIndent(cursor, b - 1);
    cursor.endEditBlock();
    m_pEmbControl->adjustedTextEditSize();
}

void QLettrovaDialog::textStyle()
{
    QTextCursor cursor = m_pTextEdit->textCursor();
    const QTextBlock block = cursor.block();
    // p is the size that decides whether the item counts as large. It comes from the first
    // fragment, but at indent 0 a large size at the cursor takes precedence, which also covers a
    // size just chosen before text is typed.
    int p = SafeNumbers::toInt(TextBlocks::firstFragmentPointSize(block));
    const qreal atCursor = cursor.charFormat().fontPointSize();
    if (atCursor >= TextBlocks::LargeListSize && cursor.blockFormat().indent() == 0)
        p = SafeNumbers::toInt(atCursor);

    cursor.beginEditBlock();
    if (m_buttons[Bullets]->isChecked()) {
        // The extra level has to be present before the list is made, in the same edit block, so
        // one undo takes back both.
        if (p > TextBlocks::LargeListSize - 1)
            TextBlocks::setIndent(cursor, cursor.blockFormat().indent() + 1);
        QTextListFormat list;
        list.setStyle(QTextListFormat::ListCircle);
        cursor.createList(list);
    } else {
        // A large item normally stands at level 1, where the test for indent 0 above does not
        // apply, so the size at the cursor is considered again here.
        if (atCursor >= TextBlocks::LargeListSize)
            p = SafeNumbers::toInt(atCursor);
        if (QTextList *list = cursor.currentList()) {
            // remove() hands the list's own level to the paragraph; that level and the extra one of
            // a large item go again.
            list->remove(cursor.block());
            // The format must be read after remove(), which has just raised the indent. A large
            // item at level 1 in a level 1 list comes out at 2 and goes to 2 - 1 - 1 = 0; a normal
            // one goes from 1 to 0. qMax() stops a paragraph without the extra level from going
            // negative.
            QTextBlockFormat format = cursor.blockFormat();
            int indent = format.indent() - 1;
            if (p > TextBlocks::LargeListSize - 1)
                --indent;
            format.setIndent(qMax(0, indent));
            cursor.setBlockFormat(format);
        }
    }
    cursor.endEditBlock();
    m_pEmbControl->adjustedTextEditSize();
}

// Subscript and superscript exclude each other by hand, because an exclusive button group would
// not let both be off. setChecked() does not emit clicked, so the other slot is not started.
// Switching off merges AlignNormal explicitly, since an unset property would leave the text
// lowered.
void QLettrovaDialog::textSubScript()
{
    QTextCharFormat format;
    if (m_buttons[Subscript]->isChecked()) {
        m_buttons[Superscript]->setChecked(false);
        m_buttons[Subscript]->setChecked(true);
        format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    } else {
        m_buttons[Superscript]->setChecked(false);
        m_buttons[Subscript]->setChecked(false);
        format.setVerticalAlignment(QTextCharFormat::AlignNormal);
    }
    mergeFormatOnWordOrSelection(format);
}

void QLettrovaDialog::textSuperScript()
{
    QTextCharFormat format;
    if (m_buttons[Superscript]->isChecked()) {
        m_buttons[Subscript]->setChecked(false);
        m_buttons[Superscript]->setChecked(true);
        format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    } else {
        m_buttons[Subscript]->setChecked(false);
        m_buttons[Superscript]->setChecked(false);
        format.setVerticalAlignment(QTextCharFormat::AlignNormal);
    }
    mergeFormatOnWordOrSelection(format);
}

void QLettrovaDialog::currentCharFormatChanged(const QTextCharFormat &format)
{
    fontChanged(format.font());
    // Text without a colour of its own has a default brush, whose colour is black, so the swatch
    // shows black.
    colorChanged(format.foreground().color());
}

// The editor's own signal comes only when the format changes; within a run of one format, and
// when editing starts, the bar is set from here.
void QLettrovaDialog::cursorPositionChanged()
{
    const QTextCursor cursor = m_pTextEdit->textCursor();
    // Once the cursor leaves the remembered paragraph, or text appears in it, both fields are
    // cleared together, so its settings cannot reach another paragraph.
    if (cursor.block() != m_emptyParagraph || cursor.block().length() > 1) {
        m_emptyParagraph = QTextBlock();
        m_emptyParagraphFormat = QTextCharFormat();
    }
    showFormatAtCursor();
}

void QLettrovaDialog::showFormatAtCursor()
{
    currentCharFormatChanged(m_pTextEdit->currentCharFormat());
    alignmentChanged(m_pTextEdit->alignment());
    const QTextCursor cursor = m_pTextEdit->textCursor();
    m_buttons[Bullets]->setChecked(cursor.currentList() != nullptr);
    switch (cursor.charFormat().verticalAlignment()) {
    case QTextCharFormat::AlignSubScript:
        m_buttons[Subscript]->setChecked(true);
        m_buttons[Superscript]->setChecked(false);
        break;
    case QTextCharFormat::AlignSuperScript:
        m_buttons[Superscript]->setChecked(true);
        m_buttons[Subscript]->setChecked(false);
        break;
    case QTextCharFormat::AlignNormal:
        m_buttons[Subscript]->setChecked(false);
        m_buttons[Superscript]->setChecked(false);
        break;
    // Other vertical alignments have no button, so the two keep their state.
    default:
        break;
    }
}
