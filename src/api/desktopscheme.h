#pragma once

#include <QObject>
#include <QPalette>

// The desktop's light or dark colour scheme, read from the application
// palette (a window background lighter than its text means light) and
// followed through palette changes. `overrideScheme` pins the answer, for
// tests and for anything that must not depend on the desktop.
class DesktopScheme : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Scheme scheme READ scheme NOTIFY schemeChanged FINAL)
    Q_PROPERTY(Scheme overrideScheme READ overrideScheme WRITE setOverrideScheme NOTIFY overrideSchemeChanged FINAL)

public:
    enum Scheme {
        Unknown,
        Light,
        Dark,
    };
    Q_ENUM(Scheme)

    explicit DesktopScheme(QObject *parent = nullptr);

    Scheme scheme() const;
    Scheme overrideScheme() const;
    // Unknown clears the override and follows the desktop again.
    void setOverrideScheme(Scheme scheme);

    static Scheme fromPalette(const QPalette &palette);

signals:
    void schemeChanged();
    void overrideSchemeChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void update();

    Scheme m_overrideScheme = Unknown;
    Scheme m_scheme = Unknown;
};
