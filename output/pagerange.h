#ifndef PAGERANGE_H
#define PAGERANGE_H

#include <QList>
#include <QString>

class QComboBox;

// The From/To page choice shared by the dialogs that export or send a range of pages. Page
// numbers are shown 1-based; "To" lists only the pages from the chosen "From" onwards, so its
// entry i stands for the page at From's index plus i.
namespace PageRange {

// Page numbers are shown with at most four digits, so the lists end at this page.
constexpr int MaxListedPages = 9999;

QString pageNumberText(int index);
// Fills both lists for a document of `count` pages, both starting at page `current` (the first
// page when there is no current page).
void fill(QComboBox *from, QComboBox *to, int count, int current);
// Lists the pages from the one chosen in `from` onwards in `to`, the first one current.
void refillTo(const QComboBox *from, QComboBox *to, int count);
// The chosen pages as 0-based indexes in ascending order: From's index up to the number shown
// in To; empty when To does not lie after From.
QList<int> chosenPages(const QComboBox *from, const QComboBox *to);
// The current page alone; nothing without a current page.
QList<int> currentPage(int current);
// Every page of a document of `count` pages.
QList<int> allPages(int count);

} // namespace PageRange

#endif // PAGERANGE_H
