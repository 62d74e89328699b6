/*
 * Builds each tooltip as a list of lines joined by line feeds, from the byte changes that the
 * preprocessing code reports. Bytes are written in hexadecimal, with the characters that a decoder
 * reads them as. A repair stays within one code page and uses one decoder for both sides, while a
 * conversion reads the old bytes in the source page and the new ones in the target page.
 */
#include "ui/OptionTips.h"

#include <QStringList>

#include "preprocess/ByteChanges.h"
#include "ui/DisplayDecoder.h"

namespace lexmeld::ui {

namespace {

// The upper case applies to the digits alone, so the prefix keeps its small x: 5 gives 0x05 and
// 240 gives 0xF0.
QString hex(unsigned byte) {
    return QStringLiteral("0x") + QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
}

// The ranges 0x80 to 0x9F and 0xA8 to 0xA8 give "0x80–0x9F, 0xA8"; an empty list gives an empty
// text.
QString ranges(const std::vector<ByteRange>& list) {
    QStringList parts;
    for (const ByteRange& range : list) {
        parts << (range.first == range.last ? hex(range.first)
                                            : hex(range.first) + QStringLiteral("–") + hex(range.last));
    }
    return parts.join(QStringLiteral(", "));
}

QString caption(CodePage codePage) {
    const std::string_view name = Caption(codePage);
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

/// "byte 0xF0 (Ё) becomes 0x95 (Х)", or the same for a run of bytes.
QString runText(const ByteRun& run, const DisplayDecoder& from, const DisplayDecoder& to) {
    const auto shown = [](const DisplayDecoder& decoder, std::size_t byte) {
        return QString(QChar(decoder.character(static_cast<std::uint8_t>(byte))));
    };
    if (run.count == 1) {
        // All values go into one arg() call, which replaces the markers in a single pass, so a
        // shown "%" cannot be taken for a marker.
        return OptionTips::tr("byte %1 (%2) becomes %3 (%4)")
            .arg(hex(run.from), shown(from, run.from), hex(run.to), shown(to, run.to));
    }
    // The count includes the first byte: 3 bytes from 0x80 end at 0x82. A run must hold at least
    // one byte, or this would wrap round.
    const std::size_t last = run.count - 1;
    return OptionTips::tr("bytes %1–%2 (%3–%4) become %5–%6 (%7–%8)")
        .arg(hex(run.from), hex(run.from + last), shown(from, run.from), shown(from, run.from + last),
             hex(run.to), hex(run.to + last), shown(to, run.to), shown(to, run.to + last));
}

}  // namespace

QString OptionTips::repair(const PreprocessOptions& repair, CodePage shownIn) {
    const DisplayDecoder decoder(shownIn);
    QStringList lines{
        tr("Changes these bytes, as %1 reads them, before any code page conversion:").arg(caption(shownIn))};
    for (const ByteRun& run : RepairChanges(repair)) {
        lines << runText(run, decoder, decoder);
    }
    return lines.join(QLatin1Char('\n'));
}

QString OptionTips::conversion(CodePageConversion conversion) {
    const std::optional<ConversionCodePages> codePages = CodePagesOf(conversion);
    // A conversion without code pages ends here, as the decoders below need both.
    if (!codePages) {
        return tr("Leaves every byte as it is: no code page conversion.");
    }
    const ConversionChanges changes = ChangesOf(conversion);
    const DisplayDecoder from(codePages->from);
    const DisplayDecoder to(codePages->to);
    QStringList lines{
        tr("Converts the text from %1 to %2, byte by byte:")
            .arg(caption(codePages->from), caption(codePages->to)),
        tr("the letters А–Я, а–я, Ё and ё, bytes %1, become the same letters of %2, bytes %3")
            .arg(ranges(changes.letters), caption(codePages->to), ranges(changes.targetLetters))};
    // The letters are already told as ranges above; the remaining changes get a line for each run.
    for (const ByteRun& run : changes.others) {
        lines << runText(run, from, to);
    }
    lines << tr("Every other byte stays as it is.");
    return lines.join(QLatin1Char('\n'));
}

}  // namespace lexmeld::ui
