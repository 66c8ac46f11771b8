// Where a page opens on the screen.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

#include <optional>

namespace talverwick {

// How far a page opened over another is shifted from it, in pixels: the one beneath keeps its
// title bar and left edge in view.
inline constexpr int kCascadeStep = 40;

// The client geometry of a page of client size `size` whose window adds `decoration`, opened on
// the `available` part of a screen: over the page `beneath` (its client geometry) shifted by
// kCascadeStep, or centred when there is none, and entirely on the available part whenever it
// fits there (a page larger than that part keeps its title bar on it). The size is kept.
QRect PagePlacement(QSize size, QMargins decoration, const QRect& available,
                    const std::optional<QRect>& beneath);

} // namespace talverwick
