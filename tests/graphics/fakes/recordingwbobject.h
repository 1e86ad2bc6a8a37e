/*
 * Stands in for a page element behind IWBObject, so that a shape can be saved to it and read back
 * without a document. Plain attributes go through put() into one map, which the typed getters and
 * the inspection methods share. Transform, points, widths and children live in members of their
 * own, the first three with a flag that tells "never written" from "written with default values".
 * Polylines and text frames become child elements, so the point getters look among the children
 * before they use the element itself. A walk over the children keeps its position in the parent
 * and has to begin with getFirstWBObject().
 */
#ifndef RECORDINGWBOBJECT_H
#define RECORDINGWBOBJECT_H

// An object element held in memory for tests: every setter stores its value, typed, under the
// attribute name the stored files use (coordinates, bounds and transforms to two decimals, as
// the files keep them), and is logged in call order; the getters answer from
// those values with the defaults of a real element (missing int 0, float 0.0, text empty;
// getStroke opaque; getFill applies "opacity"). Children (polylines, nested elements) are
// elements of the same kind, owned by their parent.

#include "iwbobject.h"

#include <QMap>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

class RecordingWBObject : public IWBObject
{
public:
    // A mirror can be held in two ways: as a negative scale factor, which is what setTransform()
    // stores, or as a flag, which gets in through setTransformRaw(). getTransform() accepts both.
    struct Transform
    {
        QPointF translate;
        QSizeF scale;
        float angle = 0;
        bool hflip = false;
        bool vflip = false;
        // getTransform() has no parameter for the centre, so a test reads it through transform().
        QPointF centre;
    };

    explicit RecordingWBObject(const QString &tag = QStringLiteral("object")) : m_strTag(tag) { }

    // --- inspection -----------------------------------------------------------------------
    QString tag() const { return m_strTag; }
    QStringList calls() const { return m_calls; }
    bool has(const QString &name) const { return m_attrs.contains(name); }
    QVariant value(const QString &name) const { return m_attrs.value(name); }
    QMap<QString, QVariant> attributes() const { return m_attrs; }
    bool hasTransform() const { return m_bTransform; }
    Transform transform() const { return m_transform; }
    int childCount() const { return int(m_children.size()); }
    // The index is not checked: it must lie between 0 and childCount() - 1.
    RecordingWBObject *child(int i) const { return m_children[size_t(i)].get(); }
    // Looks at direct children and keeps their order of creation, which the polygon index relies
    // on.
    QList<RecordingWBObject *> childrenNamed(const QString &tag) const
    {
        QList<RecordingWBObject *> out;
        for (const auto &c : m_children)
            if (c->m_strTag == tag)
                out.append(c.get());
        return out;
    }
    QList<QPointF> points() const { return m_points; }
    bool hasPoints() const { return m_bPoints; }

    // Direct edits for tests that build a damaged element.
    void set(const QString &name, const QVariant &v) { m_attrs[name] = v; }
    void remove(const QString &name) { m_attrs.remove(name); }
    // Stores the values as given, with no rounding and no log entry, so a test can set up forms
    // that setTransform() would not produce.
    void setTransformRaw(const Transform &t)
    {
        m_transform = t;
        m_bTransform = true;
    }
    // The returned pointer stays valid while more children are added, because the vector moves the
    // owning pointers and not the elements. It dies with this parent.
    RecordingWBObject *addChild(const QString &tag)
    {
        m_children.push_back(std::make_unique<RecordingWBObject>(tag));
        return m_children.back().get();
    }
    void setPointsRaw(const QList<QPointF> &points)
    {
        m_points = points;
        m_bPoints = true;
    }

    // --- IWBObject ---------------------------------------------------------------------------
    // Wrappers handed out are views of owned children: their release() does nothing.
    void release() override { }
    bool setClass(const QString &s) override { return put("setClass", "class", s); }
    // The output is overwritten even when the attribute is missing. Getters that begin with a
    // has() check, such as getStroke(), leave it untouched in that case.
    bool getClass(QString &s) override
    {
        s = m_attrs.value("class").toString();
        return has("class");
    }
    bool setgid(int id) override { return put("setgid", "gid", id); }
    bool getgid(int &id) override
    {
        id = m_attrs.value("gid").toInt();
        return has("gid");
    }
    // Splits the colour: the RGB part goes to "stroke" and the alpha to "opacity", which getFill()
    // also applies. An opaque colour writes no opacity, so has("opacity") stays as it was. The log
    // shows just "setStroke:stroke".
    bool setStroke(const QColor &c) override
    {
        put("setStroke", "stroke", QColor(c.red(), c.green(), c.blue()));
        if (float(c.alphaF()) != 1.0f)
            m_attrs["opacity"] = float(c.alphaF());
        return true;
    }
    bool getStroke(QColor &c) override
    {
        if (!has("stroke"))
            return false;
        c = m_attrs.value("stroke").value<QColor>();
        return true;
    }
    bool setStrokeWidth(float w) override { return put("setStrokeWidth", "stroke-width", w); }
    bool getStrokeWidth(float &w) override
    {
        w = m_attrs.value("stroke-width").toFloat();
        return has("stroke-width");
    }
    bool setStrokeLineJoin(Qt::PenJoinStyle j) override { return put("setStrokeLineJoin", "stroke-linejoin", int(j)); }
    bool getStrokeLineJoin(Qt::PenJoinStyle &j) override
    {
        if (!has("stroke-linejoin"))
            return false;
        j = Qt::PenJoinStyle(m_attrs.value("stroke-linejoin").toInt());
        return true;
    }
    bool setStrokeLineCap(Qt::PenCapStyle c) override { return put("setStrokeLineCap", "stroke-linecap", int(c)); }
    bool getStrokeLineCap(Qt::PenCapStyle &c) override
    {
        if (!has("stroke-linecap"))
            return false;
        c = Qt::PenCapStyle(m_attrs.value("stroke-linecap").toInt());
        return true;
    }
    // The width is cut to a whole number, so 2.7 is kept as 2. It has its own attribute and no log
    // entry, and getStrokeDashArray() does not return it.
    bool setStrokeDashArray(Qt::PenStyle s, float w) override
    {
        m_attrs["stroke-dasharray-unit"] = int(w);
        return put("setStrokeDashArray", "stroke-dasharray", int(s));
    }
    bool getStrokeDashArray(Qt::PenStyle &s) override
    {
        if (!has("stroke-dasharray"))
            return false;
        s = Qt::PenStyle(m_attrs.value("stroke-dasharray").toInt());
        return true;
    }
    bool setMarkerStart(LineCapStyle m) override { return put("setMarkerStart", "marker-start", int(m)); }
    bool getMarkerStart(LineCapStyle &m) override { return getMarker("marker-start", m); }
    bool setMarkerEnd(LineCapStyle m) override { return put("setMarkerEnd", "marker-end", int(m)); }
    bool getMarkerEnd(LineCapStyle &m) override { return getMarker("marker-end", m); }
    // The type of the stored value carries the choice: a colour means filled, the text "none"
    // means unfilled. The alpha of the colour is dropped here and, unlike in setStroke(), is not
    // written to "opacity".
    bool setFill(bool fill, QColor c) override
    {
        return put("setFill", "fill", fill ? QVariant(QColor(c.red(), c.green(), c.blue())) : QVariant("none"));
    }
    bool getFill(bool &fill, QColor &c) override
    {
        if (!has("fill"))
            return false;
        const QVariant v = m_attrs.value("fill");
        // Any text counts as unfilled, not just "none", and the caller's colour is then left
        // alone. A test that wants a filled element must therefore store a QColor.
        if (v.typeId() == QMetaType::QString) {
            fill = false;
            return true;
        }
        c = v.value<QColor>();
        if (has("opacity"))
            c.setAlphaF(m_attrs.value("opacity").toFloat());
        fill = true;
        return true;
    }
    bool setOpacity(float o) override { return put("setOpacity", "opacity", o); }
    bool getOpacity(float &o) override
    {
        o = m_attrs.value("opacity").toFloat();
        return has("opacity");
    }
    bool setShortcut(const QString &t, int area) override
    {
        put("setShortcut", "shortcut", t);
        m_attrs["shortcutarea"] = area;
        return true;
    }
    // True needs both halves of the pair. With the text missing, the area is left untouched; with
    // just the area missing, the text is still delivered and the area becomes 0, but the result is
    // false. getSoundToken() works in the same way.
    bool getShortcut(QString &t, int &area) override
    {
        if (!has("shortcut")) {
            t.clear();
            return false;
        }
        t = m_attrs.value("shortcut").toString();
        area = m_attrs.value("shortcutarea").toInt();
        return has("shortcutarea");
    }
    bool setSoundToken(const QString &t, int launch) override
    {
        put("setSoundToken", "soundtoken", t);
        m_attrs["soundlaunch"] = launch;
        return true;
    }
    bool getSoundToken(QString &t, int &launch) override
    {
        if (!has("soundtoken")) {
            t.clear();
            return false;
        }
        t = m_attrs.value("soundtoken").toString();
        launch = m_attrs.value("soundlaunch").toInt();
        return has("soundlaunch");
    }
    // The mirrors are folded into the sign of the scale and the flags are stored as false. A scale
    // of (2, 1.5) with h set is kept as (-2, 1.5), and getTransform() turns it back into (2, 1.5)
    // with h true.
    bool setTransform(QPointF t, QSizeF s, float a, bool h, bool v, QPointF c) override
    {
        m_calls << "setTransform";
        // The stored text keeps two decimals; a negative factor stands for a mirror.
        const QSizeF signedScale(h ? -s.width() : s.width(), v ? -s.height() : s.height());
        m_transform
            = Transform {QPointF(two(t.x()), two(t.y())), QSizeF(two(signedScale.width()), two(signedScale.height())),
                float(two(a)), false, false, QPointF(two(c.x()), two(c.y()))};
        m_bTransform = true;
        return true;
    }
    // The mirror outputs are raised to true but not reset to false, so the caller must clear h and
    // v before the call.
    bool getTransform(QPointF &t, QSizeF &s, float &a, bool &h, bool &v) override
    {
        if (!m_bTransform)
            return false;
        t = m_transform.translate;
        s = m_transform.scale;
        a = m_transform.angle;
        if (s.width() < 0) {
            h = true;
            s.setWidth(-s.width());
        }
        if (s.height() < 0) {
            v = true;
            s.setHeight(-s.height());
        }
        if (m_transform.hflip)
            h = true;
        if (m_transform.vflip)
            v = true;
        return true;
    }
    bool setScaleRule(int r) override { return put("setScaleRule", "zoom-rule", r); }
    bool getScaleRule(int &r) override
    {
        r = m_attrs.value("zoom-rule").toInt();
        return has("zoom-rule");
    }
    bool setLocked(bool l) override { return put("setLocked", "locked", l ? 1 : 0); }
    // Just the value 1 means locked; a stored 0 or 2 reads as unlocked, still with a true result.
    bool getLocked(bool &l) override
    {
        if (!has("locked"))
            return false;
        l = m_attrs.value("locked").toInt() == 1;
        return true;
    }
    // The call is logged before the empty check, so a rejected list still shows up in calls()
    // while the old points stay. With polyline set, each accepted call adds one more child, which
    // getPolygonCount() then counts; otherwise the element's own points are replaced.
    bool setPoints(QList<QPointF> &points, bool polyline) override
    {
        m_calls << "setPoints";
        if (points.isEmpty())
            return false;
        RecordingWBObject *target = polyline ? addChild("polyline") : this;
        target->setPointsRaw(rounded(points));
        return true;
    }
    // The first polyline child takes precedence over the element's own points, even if that child
    // has none. Points are appended, so a list that is not empty keeps its earlier entries.
    bool getPoints(QList<QPointF> &points) override
    {
        const auto lines = childrenNamed("polyline");
        const RecordingWBObject *src = lines.isEmpty() ? this : lines.first();
        if (!src->m_bPoints)
            return false;
        points.append(src->m_points);
        return true;
    }
    int getPolygonCount() override { return int(childrenNamed("polyline").size()); }
    // The index counts polyline children alone: with children rect, polyline, polyline, index 0 is
    // the second child.
    bool getPolygonPoints(int i, QList<QPointF> &points) override
    {
        const auto lines = childrenNamed("polyline");
        if (i < 0 || i >= lines.size() || !lines[i]->m_bPoints)
            return false;
        points.append(lines[i]->m_points);
        return true;
    }
    // Logged under a name of its own so a test can tell the two overloads apart. Points are
    // rounded but widths are kept as given, and the two counts are not compared.
    bool setPoints(QList<QPointF> &points, QList<float> &widths, bool polyline) override
    {
        m_calls << "setPointsWidths";
        if (points.isEmpty())
            return false;
        RecordingWBObject *target = polyline ? addChild("polyline") : this;
        target->setPointsRaw(rounded(points));
        target->m_widths = widths;
        target->m_bWidths = true;
        return true;
    }
    // The first call also checks the range of i, which makes lines[i] valid below. When the
    // polygon was stored without widths, the points have already been appended by the time false
    // is returned.
    bool getPolygonPoints(int i, QList<QPointF> &points, QList<float> &widths) override
    {
        if (!getPolygonPoints(i, points))
            return false;
        const auto lines = childrenNamed("polyline");
        if (!lines[i]->m_bWidths)
            return false;
        widths.append(lines[i]->m_widths);
        return true;
    }
    // The frame's values are written straight into the child's map, so the child's own log stays
    // empty and the parent logs a single call. Colours keep their alpha here. Without a fill the
    // attribute is absent, not "none".
    bool setTextFrame(QColor border, float width, Qt::PenStyle &style, bool fill, QColor fillColor) override
    {
        m_calls << "setTextFrame";
        RecordingWBObject *rect = addChild("rect");
        rect->m_attrs["stroke"] = border;
        rect->m_attrs["stroke-width"] = width;
        rect->m_attrs["stroke-dasharray"] = int(style);
        if (fill)
            rect->m_attrs["fill"] = fillColor;
        return true;
    }
    bool setBound(QRectF r) override
    {
        return put("setBound", "bound", QRectF(two(r.x()), two(r.y()), two(r.width()), two(r.height())));
    }
    // Succeeds even when no bound was stored and then gives an all-zero rectangle, so callers
    // cannot tell the two cases apart by the result.
    bool getBound(QRectF &r) override
    {
        r = has("bound") ? m_attrs.value("bound").toRectF() : QRectF(0, 0, 0, 0);
        return true;
    }
    // Empty text is refused before put(), so it leaves neither a log entry nor a changed value.
    bool setSvgText(const QString &svg) override
    {
        if (svg.isEmpty())
            return false;
        return put("setSvgText", "svgtext", svg);
    }
    bool getSvgText(QString &svg) override
    {
        if (!has("svgtext"))
            return false;
        svg = m_attrs.value("svgtext").toString();
        return true;
    }
    // The new child belongs to this element; the caller gets a plain pointer and must not delete
    // it.
    IWBObject *newWBObject(const QString &tag) override
    {
        m_calls << "newWBObject";
        return addChild(tag);
    }
    IWBObject *getWBObject(const QString &tag) override
    {
        const auto list = childrenNamed(tag);
        return list.isEmpty() ? nullptr : list.first();
    }
    IWBObject *getFirstWBObject() override
    {
        m_nCursor = 0;
        return m_children.empty() ? nullptr : m_children.front().get();
    }
    // Steps before it reads: with three children, getFirstWBObject() gives child 0 and the next
    // calls give 1, 2 and then null, without moving further. Before the first getFirstWBObject()
    // the cursor is -1 and the result is null. There is one cursor per element, so two walks over
    // the same parent disturb each other.
    IWBObject *getNextWBObject() override
    {
        if (m_nCursor < 0 || size_t(m_nCursor + 1) >= m_children.size())
            return nullptr;
        return m_children[size_t(++m_nCursor)].get();
    }
    // The attribute name becomes part of the log entry, as in "setWBObjectAttribute:x1", which
    // lets tests check the order of single attributes.
    bool setWBObjectAttribute(const QString &name, int v) override { return put("setWBObjectAttribute", name, v); }
    bool setWBObjectAttribute(const QString &name, float v) override { return put("setWBObjectAttribute", name, v); }
    bool setWBObjectAttribute(const QString &name, const QString &v) override
    {
        return put("setWBObjectAttribute", name, v);
    }
    bool getWBObjectAttribute(const QString &name, int &v) override
    {
        v = m_attrs.value(name).toInt();
        return has(name);
    }
    bool getWBObjectAttribute(const QString &name, float &v) override
    {
        v = m_attrs.value(name).toFloat();
        return has(name);
    }
    bool getWBObjectAttribute(const QString &name, QString &v) override
    {
        v = m_attrs.value(name).toString();
        return has(name);
    }

private:
    // Goes through text so that the value equals what a reader of a two-decimal file would get:
    // 1.234 becomes "1.23" and then 1.23.
    static double two(double v) { return QString::number(v, 'f', 2).toDouble(); }
    static QList<QPointF> rounded(const QList<QPointF> &points)
    {
        QList<QPointF> out;
        for (const QPointF &p : points)
            out.append(QPointF(two(p.x()), two(p.y())));
        return out;
    }
    // Shared path of the plain setters: a second write replaces the value but adds another log
    // entry. It returns true in every case, so setters can pass its result on.
    bool put(const char *call, const QString &name, const QVariant &v)
    {
        m_calls << QString::fromLatin1(call) + ":" + name;
        m_attrs[name] = v;
        return true;
    }
    // A number outside the range from CAP_ARROW to CAP_DIAMOND reads as CAP_NONE and still counts
    // as found. This depends on the enum values between those two being valid caps.
    bool getMarker(const QString &name, LineCapStyle &m)
    {
        if (!has(name))
            return false;
        const int v = m_attrs.value(name).toInt();
        m = (v >= CAP_ARROW && v <= CAP_DIAMOND) ? LineCapStyle(v) : CAP_NONE;
        return true;
    }

    QString m_strTag;
    QStringList m_calls;
    QMap<QString, QVariant> m_attrs;
    bool m_bTransform = false;
    Transform m_transform;
    QList<QPointF> m_points;
    // Separate from the list itself, because setPointsRaw() may store an empty list that still
    // counts as present.
    bool m_bPoints = false;
    QList<float> m_widths;
    bool m_bWidths = false;
    std::vector<std::unique_ptr<RecordingWBObject>> m_children;
    int m_nCursor = -1;
};

#endif // RECORDINGWBOBJECT_H
