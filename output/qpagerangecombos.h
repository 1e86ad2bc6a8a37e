#ifndef QPAGERANGECOMBOS_H
#define QPAGERANGECOMBOS_H

#include <QList>

class QComboBox;

// The From/To page choice shared by the dialogs that send or export some pages: 1-based
// numbers in the combos, 0-based indexes in the lists. Without a current page (index -1) the
// combos are filled as for page 1 and the current page is an empty list.
namespace QPageRangeCombos {

// From offers 1..count, To offers current+1..count; both start at the current page.
void fill(QComboBox *from, QComboBox *to, int pagesCount, int currentIndex);
// To offers the chosen From page..count, so it can never lie before From.
void refillTo(const QComboBox *from, QComboBox *to, int pagesCount);
// The pages From..To as 0-based indexes.
QList<int> chosenPages(const QComboBox *from, const QComboBox *to);
QList<int> currentPage(int currentIndex);
QList<int> allPages(int pagesCount);

} // namespace QPageRangeCombos

#endif // QPAGERANGECOMBOS_H
