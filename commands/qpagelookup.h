#ifndef QPAGELOOKUP_H
#define QPAGELOOKUP_H

#include "idrawpage.h"
#include "igraphicbase.h"

#include <QHash>
#include <QList>

// One look at the page's drawing order, so that a step over thousands of selected objects finds
// each of them by id at once instead of searching the whole page per object. It answers what the
// page's own getGraphicIndex and getGraphic answer: the lowest object with the id, and the page's
// own answer for an id it does not list (a title object, or none). Valid until the page changes.
class PageLookup
{
public:
    explicit PageLookup(IDrawPage *page) : m_pPage(page)
    {
        if (!page)
            return;
        page->getAllGraphics(m_listGraphics, false);
        const int n = int(m_listGraphics.size());
        m_listNext.fill(-1, n);
        m_places.reserve(n);
        // From the top down, so that each id ends at its lowest place, and each place knows the
        // next one up with the same id.
        for (int i = n - 1; i >= 0; --i) {
            const int id = m_listGraphics.at(i)->getGraphicID();
            const auto place = m_places.find(id);
            if (place != m_places.end()) {
                m_listNext[i] = place.value();
                place.value() = i;
            } else {
                m_places.insert(id, i);
            }
        }
    }

    int indexOf(int id) const
    {
        const auto place = m_places.constFind(id);
        if (place != m_places.cend())
            return place.value();
        return m_pPage ? m_pPage->getGraphicIndex(id) : 0;
    }

    IGraphicBase *graphicOf(int id) const
    {
        const auto place = m_places.constFind(id);
        if (place != m_places.cend())
            return m_listGraphics.at(place.value());
        return m_pPage ? m_pPage->getGraphic(id) : nullptr;
    }

    // The page's objects, bottom first, as the lookup saw them.
    const QList<IGraphicBase *> &graphics() const { return m_listGraphics; }

    // Takes the objects with these ids off the page, as one removeGraphic per id in this order
    // would, in one pass over the page: entry k is what the k-th call would have answered. The
    // lookup is spent afterwards.
    QList<IGraphicBase *> takeAll(const QList<int> &ids)
    {
        QList<IGraphicBase *> taken(ids.size(), nullptr);
        if (!m_pPage)
            return taken;
        QList<bool> gone(m_listGraphics.size(), false);
        QList<int> elsewhere;
        bool any = false;
        for (int k = 0; k < ids.size(); ++k) {
            const auto place = m_places.find(ids.at(k));
            if (place == m_places.end() || place.value() < 0) {
                elsewhere.append(k);
                continue;
            }
            const int i = place.value();
            taken[k] = m_listGraphics.at(i);
            gone[i] = true;
            any = true;
            place.value() = m_listNext.at(i);
        }
        if (any) {
            QList<IGraphicBase *> all;
            m_pPage->removeAllGraphics(all);
            if (all != m_listGraphics) {
                // Not the list it showed before: put it back and ask the page per id.
                m_pPage->addGraphics(all, false, false);
                for (int k = 0; k < ids.size(); ++k)
                    taken[k] = m_pPage->removeGraphic(ids.at(k));
                return taken;
            }
            QList<IGraphicBase *> kept;
            kept.reserve(all.size());
            for (int i = 0; i < all.size(); ++i)
                if (!gone.at(i))
                    kept.append(all.at(i));
            m_pPage->addGraphics(kept, false, false);
        }
        // Ids the page's own list no longer holds: the page answers them (its title objects)
        // once its own list is as the calls before would have left it.
        for (int k : std::as_const(elsewhere))
            taken[k] = m_pPage->removeGraphic(ids.at(k));
        m_places.clear();
        m_listGraphics.clear();
        m_listNext.clear();
        return taken;
    }

private:
    IDrawPage *m_pPage = nullptr;
    QList<IGraphicBase *> m_listGraphics;
    QList<int> m_listNext;
    QHash<int, int> m_places;
};

#endif // QPAGELOOKUP_H
