<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name>DeleteButton</name>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
</context>
<context>
    <name>HomePage</name>
    <message>
        <source>Practice studio</source>
        <translation>Студия практики</translation>
    </message>
    <message>
        <source>Progress is not being saved: the statistics file cannot be read or written. New results will be lost when the app closes.</source>
        <translation>Прогресс не сохраняется: файл статистики нельзя прочитать или записать. Новые результаты пропадут при закрытии приложения.</translation>
    </message>
    <message>
        <source>Find your voice</source>
        <translation>Найдите свой голос</translation>
    </message>
    <message>
        <source>Listen closely. Sing freely. Grow with every take.</source>
        <translation>Слушайте внимательно. Пойте свободно. Растите с каждым дублем.</translation>
    </message>
    <message>
        <source>Start singing</source>
        <translation>Начать петь</translation>
    </message>
    <message>
        <source>Your practice</source>
        <translation>Ваша практика</translation>
    </message>
    <message>
        <source>Melodic similarity</source>
        <translation>Мелодическое сходство</translation>
    </message>
    <message>
        <source>Lessons mastered</source>
        <translation>Уроков освоено</translation>
    </message>
    <message>
        <source>Lessons explored</source>
        <translation>Уроков начато</translation>
    </message>
    <message>
        <source>Build your repertoire</source>
        <translation>Расширяйте репертуар</translation>
    </message>
    <message>
        <source>Explore vocal exercises and songs, one lesson at a time.</source>
        <translation>Осваивайте вокальные упражнения и песни — урок за уроком.</translation>
    </message>
    <message>
        <source>Open library</source>
        <translation>Открыть библиотеку</translation>
    </message>
</context>
<context>
    <name>LicensesPage</name>
    <message>
        <source>Open-source licences</source>
        <translation>Лицензии открытого ПО</translation>
    </message>
    <message>
        <source>This screen is not built yet.</source>
        <translation>Этот экран ещё не готов.</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>Home</source>
        <translation>Главная</translation>
    </message>
    <message>
        <source>Library</source>
        <translation>Библиотека</translation>
    </message>
    <message>
        <source>Recordings</source>
        <translation>Записи</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Solvane</source>
        <translation>Solvane</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Меню</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>Light theme</source>
        <translation>Светлая тема</translation>
    </message>
    <message>
        <source>Dark theme</source>
        <translation>Тёмная тема</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Назад</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Подробнее</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Версия %1</translation>
    </message>
    <message>
        <source>User Guide</source>
        <translation>Руководство</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Конфиденциальность</translation>
    </message>
    <message>
        <source>Open-source licences</source>
        <translation>Лицензии открытого ПО</translation>
    </message>
    <message>
        <source>Dark Mode</source>
        <translation>Тёмный режим</translation>
    </message>
</context>
<context>
    <name>PlayButton</name>
    <message>
        <source>Stop</source>
        <translation>Стоп</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Слушать</translation>
    </message>
</context>
<context>
    <name>PlayRoundButton</name>
    <message>
        <source>Stop</source>
        <translation>Стоп</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Слушать</translation>
    </message>
</context>
<context>
    <name>PrivacyPolicyPage</name>
    <message>
        <source>Privacy Policy</source>
        <translation>Конфиденциальность</translation>
    </message>
    <message>
        <source>This screen is not built yet.</source>
        <translation>Этот экран ещё не готов.</translation>
    </message>
</context>
<context>
    <name>RecordRoundButton</name>
    <message>
        <source>Recording</source>
        <translation>Идёт запись</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Запись</translation>
    </message>
</context>
<context>
    <name>RecordsPage</name>
    <message>
        <source>My recordings</source>
        <translation>Мои записи</translation>
    </message>
    <message>
        <source>This screen is not built yet.</source>
        <translation>Этот экран ещё не готов.</translation>
    </message>
</context>
<context>
    <name>SettingsPage</name>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>This screen is not built yet.</source>
        <translation>Этот экран ещё не готов.</translation>
    </message>
</context>
<context>
    <name>Spectrogram2DGraph</name>
    <message>
        <source>No spectrum data available.
Check analysis settings (e.g. increase FFT length).</source>
        <translation>Нет данных спектра.
Проверьте настройки анализа (например, увеличьте длину БПФ).</translation>
    </message>
</context>
<context>
    <name>TemplateCategoriesPage</name>
    <message>
        <source>Lesson library</source>
        <translation>Библиотека уроков</translation>
    </message>
    <message>
        <source>This screen is not built yet.</source>
        <translation>Этот экран ещё не готов.</translation>
    </message>
</context>
<context>
    <name>TrainingPage</name>
    <message>
        <source>This screen is not built yet.</source>
        <translation>Этот экран ещё не готов.</translation>
    </message>
</context>
<context>
    <name>UserGuidePage</name>
    <message>
        <source>User Guide</source>
        <translation>Руководство</translation>
    </message>
    <message>
        <source>This screen is not built yet.</source>
        <translation>Этот экран ещё не готов.</translation>
    </message>
</context>
<context>
    <name>VadCalibrationDialog</name>
    <message>
        <source>VAD Calibration</source>
        <translation>Калибровка VAD</translation>
    </message>
    <message>
        <source>Voice-detector calibration is not built yet; the stored thresholds stay as they are.</source>
        <translation>Калибровка детектора голоса ещё не готова; сохранённые пороги не меняются.</translation>
    </message>
</context>
</TS>
