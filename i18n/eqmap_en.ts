<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>LoadNotices</name>
    <message numerus="yes">
        <source>The list holds more than %1 records: the first %1 were loaded and the %n record(s) after them were left out.</source>
        <translation>
            <numerusform>The list holds more than %1 records: the first %1 were loaded and the %n record after them were left out.</numerusform>
            <numerusform>The list holds more than %1 records: the first %1 were loaded and the %n records after them were left out.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>That is the last %n pasted line(s).</source>
        <translation>
            <numerusform>That is the last %n pasted line.</numerusform>
            <numerusform>That is the last %n pasted lines.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Line %1 of the list holds %n field(s), not 12, so every record after it is shifted: its fields went into the wrong places.</source>
        <translation>
            <numerusform>Line %1 of the list holds %n field, not 12, so every record after it is shifted: its fields went into the wrong places.</numerusform>
            <numerusform>Line %1 of the list holds %n fields, not 12, so every record after it is shifted: its fields went into the wrong places.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n line(s) of the list hold(s) other than 12 fields.</source>
        <translation>
            <numerusform>%n line of the list holds other than 12 fields.</numerusform>
            <numerusform>%n lines of the list hold other than 12 fields.</numerusform>
        </translation>
    </message>
</context>
</TS>
