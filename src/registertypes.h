#pragma once

// Registers the native types with the QML type system under their import
// URIs, in start-up order. The application and the QML test runner both call
// it, so the tests see exactly the types the interface sees.
void registerNativeTypes();
