#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QUrl>

class QQmlEngine;

// Pictures of a Markdown document that never run past its column: each
// picture of the text that lies in the interface module is handed to the
// picture provider with the column's width, which shrinks a wider picture to
// it, outlines it so that a screen shown in a page reads as a picture, and
// keeps clear space around it.
// One per engine: making it installs the provider on that engine.
class DocumentPictures : public QObject
{
    Q_OBJECT

public:
    static constexpr QLatin1String kProviderId{"documentpicture"};

    explicit DocumentPictures(QObject *parent = nullptr);

    // Installs the provider on `engine` and returns the engine's instance.
    static DocumentPictures *create(QQmlEngine *engine);

    // The Markdown text with each picture whose path, resolved against
    // `baseUrl`, names a module resource shown at most `maximumWidth` pixels
    // wide, outlined in `outline` (transparent for none), `space` pixels
    // below what precedes it; other pictures and everything else stay as
    // they are. A width of 0 or less changes nothing.
    Q_INVOKABLE QString fitted(const QString &markdown, const QUrl &baseUrl, int maximumWidth, const QColor &outline,
                               int space) const;
};
