/*
 * Fills a pair of page combos and turns the choice made in them into lists of page indexes.
 * Because To is rebuilt to begin at the From page, its item texts, not its indexes, carry the page
 * numbers. A document without pages leaves both combos empty at index -1.
 */
#include "qpagerangecombos.h"

#include <QComboBox>

namespace QPageRangeCombos {

namespace {
void addNumbers(QComboBox *combo, int first, int last)
{
    for (int n = first; n <= last; ++n)
        combo->addItem(QString::number(n));
}
} // namespace

void fill(QComboBox *from, QComboBox *to, int pagesCount, int currentIndex)
{
    const int current = qBound(0, currentIndex, qMax(0, pagesCount - 1));
    from->clear();
    to->clear();
    addNumbers(from, 1, pagesCount);
    addNumbers(to, current + 1, pagesCount);
    to->setCurrentIndex(to->count() > 0 ? 0 : -1);
    from->setCurrentIndex(from->count() > current ? current : -1);
}

void refillTo(const QComboBox *from, QComboBox *to, int pagesCount)
{
    to->clear();
    addNumbers(to, from->currentIndex() + 1, pagesCount);
    to->setCurrentIndex(to->count() > 0 ? 0 : -1);
}

QList<int> chosenPages(const QComboBox *from, const QComboBox *to)
{
    QList<int> pages;
    bool ok = false;
    const int last = to->currentText().toInt(&ok);
    if (!ok || from->currentIndex() < 0)
        return pages;
    // The 1-based To number serves as the exclusive 0-based end: From index 2 and To "5" give 2,
    // 3, 4, which are pages 3 to 5.
    for (int i = from->currentIndex(); i < last; ++i)
        pages << i;
    return pages;
}

QList<int> currentPage(int currentIndex)
{
    return currentIndex >= 0 ? QList<int> {currentIndex} : QList<int>();
}

QList<int> allPages(int pagesCount)
{
    QList<int> pages;
    for (int i = 0; i < pagesCount; ++i)
        pages << i;
    return pages;
}

} // namespace QPageRangeCombos
