<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name>AnalysisCharts</name>
    <message>
        <source>Reference waveform</source>
        <translation>Осциллограмма эталона</translation>
    </message>
    <message>
        <source>Reference Pitch (F0)</source>
        <translation>Высота тона эталона (F0)</translation>
    </message>
    <message>
        <source>Reference Processed Pitch (F0)</source>
        <translation>Обработанная высота тона эталона (F0)</translation>
    </message>
    <message>
        <source>Reference Log Pitch (LOG_F0)</source>
        <translation>Лог. высота тона эталона (LOG_F0)</translation>
    </message>
    <message>
        <source>Reference UMP</source>
        <translation>UMP эталона</translation>
    </message>
    <message>
        <source>User waveform</source>
        <translation>Осциллограмма пользователя</translation>
    </message>
    <message>
        <source>User Pitch (F0)</source>
        <translation>Высота тона пользователя (F0)</translation>
    </message>
    <message>
        <source>User Processed Pitch (F0)</source>
        <translation>Обработанная высота тона пользователя (F0)</translation>
    </message>
    <message>
        <source>User Log Pitch (LOG_F0)</source>
        <translation>Лог. высота тона пользователя (LOG_F0)</translation>
    </message>
    <message>
        <source>User UMP</source>
        <translation>UMP пользователя</translation>
    </message>
    <message>
        <source>Amplitude</source>
        <translation>Амплитуда</translation>
    </message>
    <message>
        <source>Reference</source>
        <translation>Эталон</translation>
    </message>
    <message>
        <source>User</source>
        <translation>Пользователь</translation>
    </message>
    <message>
        <source>Amplitude Derivative</source>
        <translation>Производная амплитуды</translation>
    </message>
    <message>
        <source>Spectrum</source>
        <translation>Спектр</translation>
    </message>
    <message>
        <source>Cepstrum</source>
        <translation>Кепстр</translation>
    </message>
    <message>
        <source>VAD Correlation</source>
        <translation>Корреляция VAD</translation>
    </message>
    <message>
        <source>VAD Energy</source>
        <translation>Энергия VAD</translation>
    </message>
    <message>
        <source>DTW Distances</source>
        <translation>Расстояния DTW</translation>
    </message>
    <message>
        <source>Best alignment cost: </source>
        <translation>Лучшая стоимость выравнивания: </translation>
    </message>
    <message>
        <source>Signal Distances</source>
        <translation>Расстояния сигнала</translation>
    </message>
    <message>
        <source>Aligned to the lesson&apos;s pitch within its nuclei only; the practice page scores against the whole pitch.</source>
        <translation>Выровнено по высоте тона урока только в пределах ядер; страница практики оценивает по всей высоте тона.</translation>
    </message>
    <message>
        <source>Aligned to the lesson&apos;s whole pitch, as the practice page scores.</source>
        <translation>Выровнено по всей высоте тона урока, как при оценке на странице практики.</translation>
    </message>
    <message>
        <source>Template Data</source>
        <translation>Данные эталона</translation>
    </message>
    <message>
        <source>Signal Data</source>
        <translation>Данные сигнала</translation>
    </message>
</context>
<context>
    <name>ConfirmDialog</name>
    <message>
        <source>Yes</source>
        <translation>Да</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Нет</translation>
    </message>
</context>
<context>
    <name>DeleteButton</name>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
</context>
<context>
    <name>EmptyState</name>
    <message>
        <source>No items found</source>
        <translation>Ничего не найдено</translation>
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
    <message>
        <source>lessons practised</source>
        <translation>уроков пройдено</translation>
    </message>
</context>
<context>
    <name>LicensesPage</name>
    <message>
        <source>Open-source licences</source>
        <translation>Лицензии открытого ПО</translation>
    </message>
    <message>
        <source>Open-source notices and source offer</source>
        <translation>Уведомления об открытом ПО и предложение исходного кода</translation>
    </message>
    <message>
        <source>Attributions, source links, and Qt relinking instructions</source>
        <translation>Авторство, ссылки на исходный код и перекомпоновка Qt</translation>
    </message>
    <message>
        <source>MIT License</source>
        <translation>Лицензия MIT</translation>
    </message>
    <message>
        <source>GNU General Public License</source>
        <translation>Стандартная общественная лицензия GNU</translation>
    </message>
    <message>
        <source>ALGLIB 3.19.0 copyright</source>
        <translation>Авторские права ALGLIB 3.19.0</translation>
    </message>
    <message>
        <source>Rights holders and the Cephes licence</source>
        <translation>Правообладатели и лицензия Cephes</translation>
    </message>
    <message>
        <source>GNU GPL version 2 or later</source>
        <translation>GNU GPL версии 2 или более поздней</translation>
    </message>
    <message>
        <source>GCC OpenMP runtime 12.2.0</source>
        <translation>Среда выполнения OpenMP из GCC 12.2.0</translation>
    </message>
    <message>
        <source>GNU GPL version 3 with the GCC Runtime Library Exception</source>
        <translation>GNU GPL версии 3 с исключением для библиотеки времени выполнения GCC</translation>
    </message>
    <message>
        <source>Unable to load this licence text.</source>
        <translation>Не удалось загрузить текст лицензии.</translation>
    </message>
    <message>
        <source>Solvane uses open-source software. Select an item to read its complete licence and notices.</source>
        <translation>Сольване использует программное обеспечение с открытым исходным кодом. Выберите пункт, чтобы прочитать полный текст лицензии и уведомления.</translation>
    </message>
    <message>
        <source>The combined executable includes GPL-licensed ALGLIB and FFTW. Application source, dependency sources, build instructions, and Qt relinking information are listed in Open-source notices.</source>
        <translation>Собранная программа включает ALGLIB и FFTW под лицензией GPL. Исходный код приложения, исходный код зависимостей, инструкции по сборке и сведения о перекомпоновке Qt приведены в уведомлениях об открытом ПО.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>ListItem</name>
    <message>
        <source>Not practiced yet</source>
        <translation>Ещё не разучивали</translation>
    </message>
    <message>
        <source>%1 of %2 lessons practiced</source>
        <translation>Разучено уроков: %1 из %2</translation>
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
    <message>
        <source>The file is no longer there.</source>
        <translation>Этого файла больше нет.</translation>
    </message>
    <message>
        <source>The sound output was lost, so the playback ended.</source>
        <translation>Звуковой выход пропал, поэтому воспроизведение остановлено.</translation>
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
    <name>PracticeCentreControls</name>
    <message>
        <source>Press Continue to continue recording.</source>
        <translation>Нажмите «Продолжить», чтобы продолжить запись.</translation>
    </message>
    <message>
        <source>No speech detected — press to try again</source>
        <translation>Голос не услышан — нажмите ещё раз</translation>
    </message>
    <message>
        <source>Press to start</source>
        <translation>Нажмите, чтобы начать</translation>
    </message>
    <message>
        <source>Listen carefully</source>
        <translation>Слушайте внимательно</translation>
    </message>
    <message>
        <source>Not saved</source>
        <translation>Не сохранено</translation>
    </message>
    <message>
        <source>No microphone</source>
        <translation>Нет микрофона</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>Пауза</translation>
    </message>
    <message>
        <source>Playing...</source>
        <translation>Звучит образец...</translation>
    </message>
    <message>
        <source>Get ready...</source>
        <translation>Приготовьтесь...</translation>
    </message>
    <message>
        <source>Listening...</source>
        <translation>Слушаю...</translation>
    </message>
    <message>
        <source>Processing...</source>
        <translation>Обработка...</translation>
    </message>
</context>
<context>
    <name>PracticeCycle</name>
    <message>
        <source>Open test file</source>
        <translation>Открыть тестовый файл</translation>
    </message>
</context>
<context>
    <name>PracticePauseRow</name>
    <message>
        <source>Pause</source>
        <translation>Пауза</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Продолжить</translation>
    </message>
</context>
<context>
    <name>PrivacyPolicyPage</name>
    <message>
        <source>Privacy Policy</source>
        <translation>Конфиденциальность</translation>
    </message>
    <message>
        <source>Unable to load the privacy policy.</source>
        <translation>Не удалось загрузить уведомление о конфиденциальности.</translation>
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
    <message>
        <source>The take could not be saved: %1</source>
        <translation>Не удалось сохранить запись: %1</translation>
    </message>
    <message>
        <source>The microphone was lost. What was recorded until then has been saved.</source>
        <translation>Микрофон отключился. Записанное до этого момента сохранено.</translation>
    </message>
    <message>
        <source>Save again</source>
        <translation>Сохранить снова</translation>
    </message>
    <message>
        <source>No microphone is available. Check that one is connected, then press to try again.</source>
        <translation>Микрофон недоступен. Проверьте, что он подключён, и нажмите, чтобы повторить попытку.</translation>
    </message>
    <message>
        <source>The microphone still cannot be opened. If the sound system was restarted, close Solvane and open it again.</source>
        <translation>Микрофон всё ещё не открывается. Если перезапускалась звуковая система, закройте Solvane и откройте снова.</translation>
    </message>
</context>
<context>
    <name>RecordingPage</name>
    <message>
        <source>Stop recording</source>
        <translation>Остановить запись</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Запись</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Открыть</translation>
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
        <translation type="vanished">Этот экран ещё не готов.</translation>
    </message>
    <message>
        <source>Delete All</source>
        <translation>Удалить все</translation>
    </message>
    <message>
        <source>No records found</source>
        <translation>Записи не найдены</translation>
    </message>
    <message>
        <source>Delete All Records</source>
        <translation>Удаление всех записей</translation>
    </message>
    <message>
        <source>Are you sure you want to delete all records?</source>
        <translation>Вы уверены, что хотите удалить все записи?</translation>
    </message>
    <message>
        <source>The recording %1 could not be deleted. Check that the recordings folder can be written to, then try again.</source>
        <translation>Не удалось удалить запись %1. Проверьте, что в папку записей можно писать, и попробуйте снова.</translation>
    </message>
    <message>
        <source>%1 of %2 recordings could not be deleted. Check that the recordings folder can be written to, then try again.</source>
        <translation>Не удалось удалить записей: %1 из %2. Проверьте, что в папку записей можно писать, и попробуйте снова.</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Скрыть</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Да</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Нет</translation>
    </message>
</context>
<context>
    <name>ResultCard</name>
    <message>
        <source>Melodic Similarity</source>
        <translation>Мелодическое сходство</translation>
    </message>
    <message>
        <source>Tonal Error</source>
        <translation>Тональная ошибка</translation>
    </message>
</context>
<context>
    <name>SearchBar</name>
    <message>
        <source>Search</source>
        <translation>Поиск</translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation>Очистить поиск</translation>
    </message>
</context>
<context>
    <name>SettingTextField</name>
    <message>
        <source>From %1 to %2</source>
        <translation>От %1 до %2</translation>
    </message>
</context>
<context>
    <name>AlignmentSettingsCard</name>
    <message>
        <source>Coeff.</source>
        <translation>Коэфф.</translation>
    </message>
    <message>
        <source>DP Calculation</source>
        <translation>Расчёт DP</translation>
    </message>
    <message>
        <source>Show DTW Distances</source>
        <translation>Показывать расстояния DTW</translation>
    </message>
    <message>
        <source>Fixed start/end</source>
        <translation>Фиксированные начало и конец</translation>
    </message>
    <message>
        <source>Use Pitch Log as Mask</source>
        <translation>Лог. высота как маска</translation>
    </message>
    <message>
        <source>DTW Distance Limit</source>
        <translation>Предел расстояния DTW</translation>
    </message>
    <message>
        <source>Use Pitch</source>
        <translation>Высота тона</translation>
    </message>
    <message>
        <source>Use Pitch Derivative</source>
        <translation>Производная высоты</translation>
    </message>
    <message>
        <source>Use Pitch Log</source>
        <translation>Лог. высота</translation>
    </message>
    <message>
        <source>Use Amplitude</source>
        <translation>Амплитуда</translation>
    </message>
    <message>
        <source>Use Amp Derivative</source>
        <translation>Производная амплитуды</translation>
    </message>
    <message>
        <source>Use Spectrum</source>
        <translation>Спектр</translation>
    </message>
    <message>
        <source>Use Cepstrum</source>
        <translation>Кепстр</translation>
    </message>
    <message>
        <source>Pitch weight</source>
        <translation>Вес высоты тона</translation>
    </message>
    <message>
        <source>Pitch Derivative weight</source>
        <translation>Вес производной высоты</translation>
    </message>
    <message>
        <source>Pitch Log weight</source>
        <translation>Вес лог. высоты</translation>
    </message>
    <message>
        <source>Amplitude weight</source>
        <translation>Вес амплитуды</translation>
    </message>
    <message>
        <source>Amp Derivative weight</source>
        <translation>Вес производной амплитуды</translation>
    </message>
    <message>
        <source>Spectrum weight</source>
        <translation>Вес спектра</translation>
    </message>
    <message>
        <source>Cepstrum weight</source>
        <translation>Вес кепстра</translation>
    </message>
    <message>
        <source>Match Coefficient</source>
        <translation>Коэффициент совпадения</translation>
    </message>
    <message>
        <source>Insertion Coefficient</source>
        <translation>Коэффициент вставки</translation>
    </message>
    <message>
        <source>Deletion Coefficient</source>
        <translation>Коэффициент удаления</translation>
    </message>
</context>
<context>
    <name>CalibrateButton</name>
    <message>
        <source>Calibrate</source>
        <translation>Калибровать</translation>
    </message>
    <message>
        <source>Measure background noise for 2 seconds to set optimal threshold</source>
        <translation>Измерить фоновый шум в течение 2 секунд и подобрать оптимальный порог</translation>
    </message>
</context>
<context>
    <name>VadSettingsCard</name>
    <message>
        <source>Automated Recording (VAD)</source>
        <translation>Автоматическая запись (VAD)</translation>
    </message>
    <message>
        <source>Enable &quot;Guided&quot; training mode</source>
        <translation>Включить режим «С подсказкой»</translation>
    </message>
    <message>
        <source>Listen Window Timeout (ms)</source>
        <translation>Время ожидания голоса (мс)</translation>
    </message>
    <message>
        <source>Post-Playback Delay (ms)</source>
        <translation>Пауза после прослушивания (мс)</translation>
    </message>
    <message>
        <source>Auto Stop Recording</source>
        <translation>Автоостановка записи</translation>
    </message>
    <message>
        <source>Autocalibrate before recording</source>
        <translation>Автокалибровка перед записью</translation>
    </message>
    <message>
        <source>VAD Method</source>
        <translation>Метод VAD</translation>
    </message>
    <message>
        <source>Energy</source>
        <translation>Энергия</translation>
    </message>
    <message>
        <source>Autocorrelation</source>
        <translation>Автокорреляция</translation>
    </message>
    <message>
        <source>Hybrid AND</source>
        <translation>Гибрид И</translation>
    </message>
    <message>
        <source>Hybrid OR</source>
        <translation>Гибрид ИЛИ</translation>
    </message>
    <message>
        <source>Calibration Duration (ms)</source>
        <translation>Длительность калибровки (мс)</translation>
    </message>
    <message>
        <source>Silence Duration (ms)</source>
        <translation>Длительность тишины (мс)</translation>
    </message>
    <message>
        <source>Minimum Record Length (%)</source>
        <translation>Минимальная длина записи (%)</translation>
    </message>
    <message>
        <source>Energy Threshold (Pe)</source>
        <translation>Порог энергии (Pe)</translation>
    </message>
    <message>
        <source>Autocorr. Threshold</source>
        <translation>Порог автокорр.</translation>
    </message>
    <message>
        <source>Autocorr. Threshold K:</source>
        <translation>Коэффициент K порога автокорр.:</translation>
    </message>
    <message>
        <source>Autocorr Min F0 (Hz)</source>
        <translation>Автокорр. мин. F0 (Гц)</translation>
    </message>
    <message>
        <source>Autocorr Max F0 (Hz)</source>
        <translation>Автокорр. макс. F0 (Гц)</translation>
    </message>
    <message>
        <source>Show A(n)</source>
        <translation>Показывать A(n)</translation>
    </message>
    <message>
        <source>Show U(n)</source>
        <translation>Показывать U(n)</translation>
    </message>
    <message>
        <source>Show V(n)</source>
        <translation>Показывать V(n)</translation>
    </message>
    <message>
        <source>Show Corr.</source>
        <translation>Показывать корр.</translation>
    </message>
    <message>
        <source>Play a beep to start recording</source>
        <translation>Сигнал перед началом записи</translation>
    </message>
    <message>
        <source>Before freq (Hz)</source>
        <translation>Частота сигнала до (Гц)</translation>
    </message>
    <message>
        <source>Before duration (ms)</source>
        <translation>Длительность сигнала до (мс)</translation>
    </message>
    <message>
        <source>Before amplitude</source>
        <translation>Громкость сигнала до</translation>
    </message>
    <message>
        <source>Play the ready beep signal</source>
        <translation>Сигнал готовности после записи</translation>
    </message>
    <message>
        <source>After freq 1 (Hz)</source>
        <translation>Частота 1 после (Гц)</translation>
    </message>
    <message>
        <source>After dur 1 (ms)</source>
        <translation>Длительность 1 после (мс)</translation>
    </message>
    <message>
        <source>After freq 2 (Hz)</source>
        <translation>Частота 2 после (Гц)</translation>
    </message>
    <message>
        <source>After dur 2 (ms)</source>
        <translation>Длительность 2 после (мс)</translation>
    </message>
    <message>
        <source>After amplitude</source>
        <translation>Громкость сигнала после</translation>
    </message>
</context>
<context>
    <name>SettingsPage</name>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Расширенные</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Общие</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Язык</translation>
    </message>
    <message>
        <source>Language Title</source>
        <translation>Название языка</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>Тема</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Светлая</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Тёмная</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Системная</translation>
    </message>
    <message>
        <source>Primary Color</source>
        <translation>Основной цвет</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Синий</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Зелёный</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>Фиолетовый</translation>
    </message>
    <message>
        <source>Orange</source>
        <translation>Оранжевый</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Красный</translation>
    </message>
    <message>
        <source>Stainless Steel</source>
        <translation>Нержавеющая сталь</translation>
    </message>
    <message>
        <source>Show Navigation Menu</source>
        <translation>Показывать меню навигации</translation>
    </message>
    <message>
        <source>Font Size</source>
        <translation>Размер шрифта</translation>
    </message>
    <message>
        <source>Small</source>
        <translation>Мелкий</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Обычный</translation>
    </message>
    <message>
        <source>Big</source>
        <translation>Крупный</translation>
    </message>
    <message>
        <source>Delete user data</source>
        <translation>Удалить данные пользователя</translation>
    </message>
    <message>
        <source>Error calculation</source>
        <translation>Расчёт ошибки</translation>
    </message>
    <message>
        <source>Tonal Error Power</source>
        <translation>Степень тональной ошибки</translation>
    </message>
    <message>
        <source>Pitch</source>
        <translation>Высота тона</translation>
    </message>
    <message>
        <source>Show F0</source>
        <translation>Показывать F0</translation>
    </message>
    <message>
        <source>Show Processed Pitch (F0)</source>
        <translation>Показывать обработанную высоту (F0)</translation>
    </message>
    <message>
        <source>Show Log Pitch (LOG_F0)</source>
        <translation>Показывать лог. высоту (LOG_F0)</translation>
    </message>
    <message>
        <source>Use Only N</source>
        <translation>Только ядра (N)</translation>
    </message>
    <message>
        <source>Algorithm</source>
        <translation>Алгоритм</translation>
    </message>
    <message>
        <source>Frame Shift (samples)</source>
        <translation>Шаг кадра (отсчёты)</translation>
    </message>
    <message>
        <source>Sample Rate (Hz)</source>
        <translation>Частота дискретизации (Гц)</translation>
    </message>
    <message>
        <source>Min F0 (Hz)</source>
        <translation>Мин. F0 (Гц)</translation>
    </message>
    <message>
        <source>Max F0 (Hz)</source>
        <translation>Макс. F0 (Гц)</translation>
    </message>
    <message>
        <source>Voicing Threshold</source>
        <translation>Порог вокализации</translation>
    </message>
    <message>
        <source>Pitch Normalization</source>
        <translation>Нормализация высоты</translation>
    </message>
    <message>
        <source>Pitch Interpolation</source>
        <translation>Интерполяция высоты</translation>
    </message>
    <message>
        <source>Pitch Smoothing</source>
        <translation>Сглаживание высоты</translation>
    </message>
    <message>
        <source>Smoothing Window Size</source>
        <translation>Размер окна сглаживания</translation>
    </message>
    <message>
        <source>Gaussian Sigma</source>
        <translation>Сигма Гаусса</translation>
    </message>
    <message>
        <source>Spline Penalty</source>
        <translation>Штраф сплайна</translation>
    </message>
    <message>
        <source>Pitch Log</source>
        <translation>Лог. высота</translation>
    </message>
    <message>
        <source>Moving Average Size</source>
        <translation>Окно скользящего среднего</translation>
    </message>
    <message>
        <source>Transform to Binary</source>
        <translation>Преобразовать в двоичный вид</translation>
    </message>
    <message>
        <source>Binary Threshold</source>
        <translation>Двоичный порог</translation>
    </message>
    <message>
        <source>UMP</source>
        <translation>UMP</translation>
    </message>
    <message>
        <source>Show UMP</source>
        <translation>Показывать UMP</translation>
    </message>
    <message>
        <source>Smoothing</source>
        <translation>Сглаживание</translation>
    </message>
    <message>
        <source>Amplitude</source>
        <translation>Амплитуда</translation>
    </message>
    <message>
        <source>Show Amplitude</source>
        <translation>Показывать амплитуду</translation>
    </message>
    <message>
        <source>Show Amplitude Derivative</source>
        <translation>Показывать производную амплитуды</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Окно</translation>
    </message>
    <message>
        <source>Shift</source>
        <translation>Шаг</translation>
    </message>
    <message>
        <source>Spectrum</source>
        <translation>Спектр</translation>
    </message>
    <message>
        <source>Show Spectrum</source>
        <translation>Показывать спектр</translation>
    </message>
    <message>
        <source>Show Cepstrum</source>
        <translation>Показывать кепстр</translation>
    </message>
    <message>
        <source>FFT Length</source>
        <translation>Длина БПФ</translation>
    </message>
    <message>
        <source>F0 Refinement</source>
        <translation>Уточнение F0</translation>
    </message>
    <message>
        <source>Use Log Scale</source>
        <translation>Логарифмическая шкала</translation>
    </message>
    <message>
        <source>Color Scheme</source>
        <translation>Цветовая схема</translation>
    </message>
    <message>
        <source>Cepstrum Order</source>
        <translation>Порядок кепстра</translation>
    </message>
    <message>
        <source>This action will permanently delete all user statistics and user records.
This cannot be undone. Are you sure?</source>
        <translation>Все статистические данные и записи пользователя будут удалены без возможности восстановления.
Это действие нельзя отменить. Продолжить?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Да</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Нет</translation>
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
        <translation type="vanished">Этот экран ещё не готов.</translation>
    </message>
    <message>
        <source>What will you sing today?</source>
        <translation>Что споём сегодня?</translation>
    </message>
    <message>
        <source>Choose a vocal exercise or a song to begin.</source>
        <translation>Выберите вокальное упражнение или песню, чтобы начать.</translation>
    </message>
    <message>
        <source>Search categories</source>
        <translation>Поиск категорий</translation>
    </message>
    <message>
        <source>No categories found</source>
        <translation>Категории не найдены</translation>
    </message>
    <message>
        <source>No categories match your search</source>
        <translation>Нет категорий, подходящих под поиск</translation>
    </message>
    <message>
        <source>Choose a category to see its lessons</source>
        <translation>Выберите категорию, чтобы увидеть её уроки</translation>
    </message>
</context>
<context>
    <name>TemplateFilesPage</name>
    <message>
        <source>All lessons</source>
        <translation>Все уроки</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Новые</translation>
    </message>
    <message>
        <source>Improve</source>
        <translation>Улучшить</translation>
    </message>
    <message>
        <source>Mastered</source>
        <translation>Освоено</translation>
    </message>
    <message>
        <source>Root</source>
        <translation>Корень</translation>
    </message>
    <message numerus="yes">
        <source>%n lesson(s)</source>
        <translation>
            <numerusform>%n урок</numerusform>
            <numerusform>%n урока</numerusform>
            <numerusform>%n уроков</numerusform>
        </translation>
    </message>
    <message>
        <source>Search lessons</source>
        <translation>Поиск уроков</translation>
    </message>
    <message>
        <source>No files found</source>
        <translation>Файлы не найдены</translation>
    </message>
    <message>
        <source>No files match your search</source>
        <translation>Нет файлов, подходящих под поиск</translation>
    </message>
    <message>
        <source>No files match the current filter</source>
        <translation>Нет файлов, подходящих под фильтр</translation>
    </message>
</context>
<context>
    <name>TemplatePage</name>
    <message>
        <source>Hide Settings</source>
        <translation>Скрыть настройки</translation>
    </message>
    <message>
        <source>Show Settings</source>
        <translation>Показать настройки</translation>
    </message>
</context>
<context>
    <name>TemplatesPage</name>
    <message>
        <source>Reference samples</source>
        <translation>Эталонные образцы</translation>
    </message>
    <message>
        <source>No templates found</source>
        <translation>Эталоны не найдены</translation>
    </message>
</context>
<context>
    <name>Theme</name>
    <message>
        <source>Excellent</source>
        <translation>Отлично</translation>
    </message>
    <message>
        <source>Good</source>
        <translation>Хорошо</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Средне</translation>
    </message>
    <message>
        <source>Bad</source>
        <translation>Плохо</translation>
    </message>
    <message>
        <source>Failure</source>
        <translation>Неудача</translation>
    </message>
</context>
<context>
    <name>TrainingPage</name>
    <message>
        <source>The take could not be saved: %1</source>
        <translation>Не удалось сохранить запись: %1</translation>
    </message>
    <message>
        <source>The microphone was lost. What was recorded until then has been saved.</source>
        <translation>Микрофон отключился. Записанное до этого момента сохранено.</translation>
    </message>
    <message>
        <source>Play
Reference</source>
        <translation>Слушать
образец</translation>
    </message>
    <message>
        <source>Listen to
Yours</source>
        <translation>Слушать
своё</translation>
    </message>
    <message>
        <source>Save again</source>
        <translation>Сохранить снова</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <source>No microphone is available. Check that one is connected, then try again.</source>
        <translation>Микрофон недоступен. Проверьте, что он подключён, и повторите попытку.</translation>
    </message>
    <message>
        <source>The microphone still cannot be opened. If the sound system was restarted, close Solvane and open it again.</source>
        <translation>Микрофон всё ещё не открывается. Если перезапускалась звуковая система, закройте Solvane и откройте снова.</translation>
    </message>
    <message>
        <source>The recording did not stop by itself: the room may be too noisy for the automatic stop. Calibrate again, or use manual mode.</source>
        <translation>Запись не остановилась сама: возможно, в комнате слишком шумно для автоматической остановки. Откалибруйте снова или перейдите в ручной режим.</translation>
    </message>
    <message>
        <source>The lesson could not be analysed, so the take was not scored.</source>
        <translation>Не удалось проанализировать урок, поэтому запись не оценена.</translation>
    </message>
    <message>
        <source>No singing was found in that take, so it was not scored — sing again.</source>
        <translation>В этой записи не найдено пения, поэтому она не оценена — спойте ещё раз.</translation>
    </message>
    <message>
        <source>That take could not be analysed, so it was not scored.</source>
        <translation>Эту запись не удалось проанализировать, поэтому она не оценена.</translation>
    </message>
    <message>
        <source>That take did not match the lesson closely enough to be scored — sing again.</source>
        <translation>Запись недостаточно похожа на урок, чтобы её оценить, — спойте ещё раз.</translation>
    </message>
    <message>
        <source>That take was too short or too unclear to compare with the lesson, so it was not scored — sing again.</source>
        <translation>Запись слишком короткая или неразборчивая для сравнения с уроком, поэтому она не оценена — спойте ещё раз.</translation>
    </message>
    <message>
        <source>The sound output was lost, so the playback ended.</source>
        <translation>Звуковой выход пропал, поэтому воспроизведение остановлено.</translation>
    </message>
    <message>
        <source>The file to play is no longer there.</source>
        <translation>Файла для воспроизведения больше нет.</translation>
    </message>
    <message>
        <source>The take is not saved</source>
        <translation>Запись не сохранена</translation>
    </message>
    <message>
        <source>The last take could not be saved: %1
Save it again before leaving, or discard it?</source>
        <translation>Последнюю запись не удалось сохранить: %1
Сохранить её ещё раз перед уходом или удалить?</translation>
    </message>
    <message>
        <source>Stay</source>
        <translation>Остаться</translation>
    </message>
</context>
<context>
    <name>UserGuidePage</name>
    <message>
        <source>User Guide</source>
        <translation>Руководство</translation>
    </message>
    <message>
        <source>Unable to load the user guide.</source>
        <translation>Не удалось загрузить руководство.</translation>
    </message>
</context>
<context>
    <name>VadCalibrationDialog</name>
    <message>
        <source>VAD Calibration</source>
        <translation>Калибровка VAD</translation>
    </message>
    <message>
        <source>Please stay quiet for %1 seconds so the background noise level can be measured.</source>
        <translation>Пожалуйста, соблюдайте тишину (%1 с), пока измеряется уровень фонового шума.</translation>
    </message>
    <message>
        <source>The microphone could not be opened, so nothing was measured. The thresholds stay as they were.</source>
        <translation>Не удалось открыть микрофон, поэтому измерение не проведено. Пороги остались прежними.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>The room is too loud for the voice detector to hear singing, so recordings may not stop by themselves. Find a quieter place and calibrate again, or use manual mode.</source>
        <translation>В комнате слишком шумно, чтобы детектор голоса услышал пение, поэтому запись может не останавливаться сама. Найдите место потише и откалибруйте снова или перейдите в ручной режим.</translation>
    </message>
</context>
<context>
    <name>WavFileApi</name>
    <message>
        <source>There is not enough memory to analyse this recording.</source>
        <translation>Недостаточно памяти для анализа этой записи.</translation>
    </message>
    <message>
        <source>This file cannot be analysed: only PCM WAV files of up to 8 channels with 8, 16, 24 or 32-bit samples are supported.</source>
        <translation>Этот файл невозможно проанализировать: поддерживаются только файлы WAV PCM не более чем с 8 каналами и 8-, 16-, 24- или 32-битными отсчётами.</translation>
    </message>
    <message>
        <source>The recording is too long to analyse (%1&#xa0;s; at most %2&#xa0;s).</source>
        <translation>Запись слишком длинная для анализа (%1 с; не более %2 с).</translation>
    </message>
    <message>
        <source>This lesson cannot be read: its file is empty or damaged. Choose another lesson.</source>
        <translation>Этот урок не удаётся прочитать: его файл пуст или повреждён. Выберите другой урок.</translation>
    </message>
    <message>
        <source>This lesson is too long to compare a take with (%1&#xa0;s; at most %2&#xa0;s). Choose a shorter lesson.</source>
        <translation>Этот урок слишком длинный, чтобы сравнивать с ним запись (%1 с; не более %2 с). Выберите урок покороче.</translation>
    </message>
    <message>
        <source>The take is too long to compare with this lesson (%1&#xa0;s; at most %2&#xa0;s).</source>
        <translation>Запись слишком длинная для сравнения с этим уроком (%1 с; не более %2 с).</translation>
    </message>
    <message>
        <source>The spectrum of this recording is too large to show: choose a smaller FFT length or a larger frame shift.</source>
        <translation>Спектр этой записи слишком велик для показа: выберите меньшую длину БПФ или больший шаг кадра.</translation>
    </message>
    <message>
        <source>The take is too long to compare with this lesson.</source>
        <translation>Запись слишком длинная для сравнения с этим уроком.</translation>
    </message>
</context>
</TS>
