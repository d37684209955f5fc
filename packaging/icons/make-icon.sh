#!/bin/sh
# Renders the 32 x 32 PNG of the application icon from its SVG with librsvg,
# the renderer desktops use for hicolor SVGs. The SVG is the program's one
# picture: the desktop shows it, and the window wears the PNG in its title bar
# (Main/CMakeLists.txt). The PNG is kept in the tree; run this only after
# changing the drawing.
set -eu
cd "$(dirname "$0")"
rsvg-convert --width 32 --height 32 --output org.voltmere.Voltmere.png org.voltmere.Voltmere.svg
