/*
 * Builds a pixel-sized QFont for either face from an ordered list of families, and Qt uses the
 * first one that is installed.
 */
#include "platform/qt/JapaneseFont.h"

#include <QStringList>

namespace kelvane::qt {

QFont JapaneseFont(JapaneseFace face, int pixel_size) {
    QFont font;
    if (face == JapaneseFace::Gothic) {
        font.setFamilies({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"),
                          QStringLiteral("IPAGothic")});
        // If none of the listed families is present, this hint steers Qt's fallback toward a
        // fixed-width font.
        font.setStyleHint(QFont::Monospace);
    } else {
        font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                          QStringLiteral("IPAPGothic")});
    }
    font.setPixelSize(pixel_size);
    return font;
}

}  // namespace kelvane::qt
