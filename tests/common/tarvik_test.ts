<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- A catalogue for the fictitious language "test", so tests can switch to
     a language whose texts they know, whatever the shipped catalogues hold. -->
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name>TestSettingsApi</name>
    <message>
        <source>Practice studio</source>
        <translation>Студия практики</translation>
    </message>
</context>
<context>
    <name>tst_settingsapi</name>
    <message>
        <source>Practice studio</source>
        <translation>Студия практики</translation>
    </message>
</context>
</TS>
