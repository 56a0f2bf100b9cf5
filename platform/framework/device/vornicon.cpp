/*
 * Draws an icon made of two theme icons, the second laid over one corner of the first.
 * VornIcon::fromTheme wraps an OverlayIconEngine in a QIcon, and the engine stores the icon names,
 * not the images. Painting, size and null queries each look the names up again, so they follow the
 * theme in use at that moment.
 */
#include "vornicon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

namespace {

class OverlayIconEngine : public QIconEngine
{
public:
    OverlayIconEngine(const QString &base, const QString &overlay, Qt::Corner corner, const QIcon &fallback)
        : m_base(base)
        , m_overlay(overlay)
        , m_corner(corner)
        , m_fallback(fallback)
    {
    }

    QIconEngine *clone() const override { return new OverlayIconEngine(*this); }

    // The fallback replaces the whole composition: without a base icon the overlay is not drawn
    // either.
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QIcon base = QIcon::fromTheme(m_base);
        if (base.isNull()) {
            m_fallback.paint(painter, rect, Qt::AlignCenter, mode, state);
            return;
        }
        base.paint(painter, rect, Qt::AlignCenter, mode, state);
        const QIcon overlay = QIcon::fromTheme(m_overlay);
        if (overlay.isNull())
            return;
        // The overlay gets half of rect in each direction and is then moved to the chosen corner.
        // In a 32x32 rect at 0,0 it is 16x16; for the bottom right corner its right and bottom
        // edges go to 31, so it starts at 16,16.
        const QSize half = rect.size() / 2;
        QRect corner(QPoint(), half);
        switch (m_corner) {
        case Qt::TopLeftCorner:
            corner.moveTopLeft(rect.topLeft());
            break;
        case Qt::TopRightCorner:
            corner.moveTopRight(rect.topRight());
            break;
        case Qt::BottomLeftCorner:
            corner.moveBottomLeft(rect.bottomLeft());
            break;
        case Qt::BottomRightCorner:
            corner.moveBottomRight(rect.bottomRight());
            break;
        }
        overlay.paint(painter, corner, Qt::AlignCenter, mode, state);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        // A new QPixmap has undefined content, so it is cleared first; otherwise the parts the
        // icons leave uncovered would show garbage.
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(), size), mode, state);
        return pixmap;
    }

    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        const QIcon base = QIcon::fromTheme(m_base);
        if (!base.isNull())
            return base.actualSize(size, mode, state);
        return m_fallback.isNull() ? QSize() : m_fallback.actualSize(size, mode, state);
    }

    QString key() const override { return QStringLiteral("VornOverlayIcon"); }

    bool isNull() const { return QIcon::fromTheme(m_base).isNull() && m_fallback.isNull(); }

    void virtual_hook(int id, void *data) override
    {
        // QIcon::isNull() reaches the engine through this hook; other ids go to the base.
        if (id == QIconEngine::IsNullHook) {
            *static_cast<bool *>(data) = isNull();
            return;
        }
        QIconEngine::virtual_hook(id, data);
    }

private:
    QString m_base;
    QString m_overlay;
    Qt::Corner m_corner;
    QIcon m_fallback;
};

} // namespace

QIcon VornIcon::fromTheme(const QString &base, const QString &overlay, Qt::Corner corner, const QIcon &fallback)
{
    return QIcon(new OverlayIconEngine(base, overlay, corner, fallback));
}
