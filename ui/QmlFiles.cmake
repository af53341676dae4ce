# The interface files of the module "tarvik", with their singletons flagged.
# Included from the top level (qmlcachegen's rules must be made in the
# directory of the target they compile into), so paths start at ui/, which
# is also their resource path: qrc:/qt/qml/tarvik/ui/...

set_source_files_properties(ui/utils/Theme.qml PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
set_source_files_properties(ui/utils/AppScale.qml PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
set_source_files_properties(ui/utils/Logger.qml PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
set_source_files_properties(ui/utils/NumberText.qml PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
set_source_files_properties(ui/utils/AppContext.qml PROPERTIES QT_QML_SINGLETON_TYPE TRUE)

# Icons: the glyph table is generated from the pinned icon set's metadata,
# straight into the module's output folder, where the QML tools look.
set(TARVIK_ICON_METADATA "${PROJECT_SOURCE_DIR}/node_modules/@fortawesome/fontawesome-free/metadata/icon-families.json")
set(TARVIK_ICONS_QML "${PROJECT_BINARY_DIR}/qml/tarvik/ui/utils/Icons.qml")
add_custom_command(OUTPUT "${TARVIK_ICONS_QML}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${PROJECT_BINARY_DIR}/qml/tarvik/ui/utils"
    COMMAND tarvik_icongen "${TARVIK_ICON_METADATA}" "${PROJECT_SOURCE_DIR}/ui/utils/Icons.qml.in" "${TARVIK_ICONS_QML}"
    DEPENDS tarvik_icongen "${TARVIK_ICON_METADATA}" "${PROJECT_SOURCE_DIR}/ui/utils/Icons.qml.in"
    COMMENT "Generating the Icons glyph table"
    VERBATIM)
set_source_files_properties("${TARVIK_ICONS_QML}" PROPERTIES
    GENERATED TRUE QT_RESOURCE_ALIAS ui/utils/Icons.qml QT_QML_SINGLETON_TYPE TRUE)

qt_target_qml_sources(tarvik_core QML_FILES
    ui/AppWindow.qml
    ui/Main.qml
    ui/utils/Theme.qml
    ui/utils/AppScale.qml
    ui/utils/Logger.qml
    ui/utils/NumberText.qml
    ui/utils/AppContext.qml
    "${TARVIK_ICONS_QML}"
    ui/components/FocusRing.qml
    ui/components/IconButton.qml
    ui/components/DrawerItem.qml
    ui/components/WordFitLabel.qml
    ui/components/SurfaceCard.qml
    ui/components/StateLayer.qml
    ui/components/Scrim.qml
    ui/components/Spectrogram2DGraph.qml
    ui/components/WaveFormGraph.qml
    ui/components/AnalysisCharts.qml
    ui/components/FeatureStreams.qml
    ui/components/LessonAnalysis.qml
    ui/components/TakeAnalysis.qml
    ui/components/ResultMetric.qml
    ui/components/ResultCard.qml
    ui/components/PracticeCycle.qml
    ui/components/PracticeCentreControls.qml
    ui/components/PracticePauseRow.qml
    ui/components/GraphCard.qml
    ui/components/NavigationItem.qml
    ui/components/CircularProgress.qml
    ui/components/ScoreRing.qml
    ui/components/Chip.qml
    ui/components/SearchBar.qml
    ui/components/SearchActionBar.qml
    ui/components/ListSectionHeader.qml
    ui/components/ListSectionDelegate.qml
    ui/components/LessonFileRow.qml
    ui/components/EmptyState.qml
    ui/components/ListItem.qml
    ui/components/FileTreeView.qml
    ui/components/FileTreeViewItem.qml
    ui/components/PageScrollBar.qml
    ui/components/LessonGroupHeader.qml
    ui/components/SoftShadow.qml
    ui/components/RecordItem.qml
    ui/components/ConfirmDialog.qml
    ui/components/CustomButton.qml
    ui/components/PulseRing.qml
    ui/components/PlayButton.qml
    ui/components/PlayRoundButton.qml
    ui/components/RecordRoundButton.qml
    ui/components/RoundFileButton.qml
    ui/components/DeleteButton.qml
    ui/components/cards/Card.qml
    ui/components/VadCalibrationDialog.qml
    ui/components/StatBox.qml
    ui/components/StartTrainingButton.qml
    ui/components/MusicStaff.qml
    ui/components/settings/SettingsCard.qml
    ui/components/settings/CalibrateButton.qml
    ui/components/settings/VadSettingsCard.qml
    ui/components/settings/AlignmentSettingsCard.qml
    ui/components/settings/SettingRow.qml
    ui/components/settings/ToggleSwitch.qml
    ui/components/settings/SettingSwitch.qml
    ui/components/settings/SettingComboBox.qml
    ui/components/settings/SettingTextField.qml
    ui/pages/AppPage.qml
    ui/pages/HomePage.qml
    ui/pages/TemplateCategoriesPage.qml
    ui/pages/TemplateFilesPage.qml
    ui/pages/TemplatesPage.qml
    ui/pages/TrainingPage.qml
    ui/pages/RecordsPage.qml
    ui/pages/RecordingPage.qml
    ui/pages/TemplatePage.qml
    ui/pages/SettingsPage.qml
    ui/pages/DocumentPage.qml
    ui/pages/UserGuidePage.qml
    ui/pages/PrivacyPolicyPage.qml
    ui/pages/LicensesPage.qml
)
