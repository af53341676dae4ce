<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name>Spectrogram2DGraph</name>
    <message>
        <source>No spectrum data available.
Check analysis settings (e.g. increase FFT length).</source>
        <translation>Нет данных спектра.
Проверьте настройки анализа (например, увеличьте длину БПФ).</translation>
    </message>
</context>
</TS>
