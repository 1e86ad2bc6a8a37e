/*
 * Fills the From and To lists and turns the user's choice back into 0-based page indexes.
 */
#include "pagerange.h"

#include <QComboBox>

#include <algorithm>

namespace PageRange {

QString pageNumberText(int index)
{
    return QString::number(index + 1);
}

static void listPages(QComboBox *box, int first, int count)
{
    box->clear();
    const int last = std::min(count, MaxListedPages);
    for (int index = std::max(first, 0); index < last; ++index)
        box->addItem(pageNumberText(index));
}

// With 5 pages and index 2, From lists 1 to 5 and shows 3, while To lists 3 to 5 and shows 3. An
// index of -1 becomes the first page. Without a matching entry, as in an empty document, the
// selection is cleared.
void fill(QComboBox *from, QComboBox *to, int count, int currentIndex)
{
    const int current = std::clamp(currentIndex, 0, std::max(0, count - 1));
    listPages(from, 0, count);
    listPages(to, current, count);
    from->setCurrentIndex(current < from->count() ? current : -1);
    to->setCurrentIndex(to->count() > 0 ? 0 : -1);
}

void refillTo(const QComboBox *from, QComboBox *to, int count)
{
    listPages(to, from->currentIndex(), count);
    to->setCurrentIndex(to->count() > 0 ? 0 : -1);
}

QList<int> chosenPages(const QComboBox *from, const QComboBox *to)
{
    bool ok = false;
    const int lastNumber = to->currentText().toInt(&ok, 10);
    QList<int> pages;
    if (!ok || from->currentIndex() < 0)
        return pages;
    // To's 1-based number serves as the exclusive 0-based end: From index 2 and To "5" give 2, 3,
    // 4.
    for (int index = from->currentIndex(); index < lastNumber; ++index)
        pages.append(index);
    return pages;
}

QList<int> currentPage(int current)
{
    return current >= 0 ? QList<int> {current} : QList<int>();
}

QList<int> allPages(int count)
{
    QList<int> pages;
    pages.reserve(std::max(count, 0));
    for (int index = 0; index < count; ++index)
        pages.append(index);
    return pages;
}

} // namespace PageRange
