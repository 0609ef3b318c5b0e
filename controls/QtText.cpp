/*
 * Converts byte strings, paths and hashes for display and back, with Latin-1 for byte strings and
 * UTF-8 for paths.
 */
#include "QtText.h"

#include "CEditMask.h"

#include <QDir>
#include <QTextDocument>

QString ToQString(std::string_view bytes) {
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::optional<std::string> ToBytes(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (QChar c : text) {
        // One character above 0xFF discards the whole result: U+00E9 becomes the byte 0xE9, but
        // U+20AC gives nullopt.
        if (c.unicode() > 0xFF)
            return std::nullopt;
        bytes.push_back(static_cast<char>(c.unicode()));
    }
    return bytes;
}

QString PathToQString(const std::string& utf8Path) {
    return QString::fromUtf8(utf8Path.data(), static_cast<qsizetype>(utf8Path.size()));
}

std::string PathFromQString(const QString& path) {
    // Qt writes paths with "/", so the system's separators are put back before encoding.
    return QDir::toNativeSeparators(path).toUtf8().toStdString();
}

QString PlainToolTip(const QString& text) {
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

QString HashText(std::uint32_t hash) {
    return QStringLiteral("0x") + QString::fromLatin1(HexDigits(hash, 8));
}
