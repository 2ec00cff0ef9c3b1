// SPDX-License-Identifier: MIT
// Qt's own texts in German: the input field's and the scroll bar's context
// menus, the names of keys and the standard buttons that Qt labels itself.
#pragma once

class QTranslator;

// Loads Qt's German translations into translator and installs it for the
// application, whatever the user's locale: the window's own texts are German
// too. The translator must live as long as the application. Returns false,
// leaving Qt's texts English, when the translations are not installed.
bool InstallQtGermanTexts(QTranslator& translator);
