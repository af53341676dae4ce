#pragma once

#include <QList>
#include <QSize>
#include <QString>

// One picture: a scene in one variant.
struct Shot
{
    QString scene;
    QSize size{640, 950};
    bool dark = false;
    QString primary = QStringLiteral("blue");
    double fontScale = 1.0;
    QString language = QStringLiteral("en");
    // Where the picture goes below the output folder; empty for the name
    // that fileName() makes from the variant.
    QString outputName;

    // outputName, or "<scene>_<w>x<h>_<light|dark>_<primary>_<font scale>_<language>.png"
    QString fileName() const;
};

// The product of the variant lists, scene by scene.
struct ShotSet
{
    QStringList scenes;
    QList<QSize> sizes;
    QList<bool> darkModes;
    QStringList primaries;
    QList<double> fontScales;
    QStringList languages;

    QList<Shot> shots() const;
};
