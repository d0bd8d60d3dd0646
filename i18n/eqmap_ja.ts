<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>FileFailure</name>
    <message>
        <source>Could not create the file &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not write the file &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not read the file &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A folder has the scratch file&apos;s name: remove or rename it, then load again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The scratch file &quot;%1&quot; is a symbolic link. The list is not written through it, since that would overwrite the file it points to.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The scratch file &quot;%1&quot; is a named pipe, not a regular file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The scratch file &quot;%1&quot; is a socket, not a regular file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The scratch file &quot;%1&quot; is a device, not a regular file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The scratch file &quot;%1&quot; is not a regular file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove it (or rename it), then load again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Another eqmap is loading a list through the scratch file &quot;%1&quot; and did not finish within %2 seconds.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try again in a moment.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The scratch file &quot;%1&quot; was replaced by another file while the list was being loaded.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Form1</name>
    <message>
        <source>Nothing to load: the paste box holds no list.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing was loaded.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The picture could not be put on the clipboard.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LoadNotices</name>
    <message numerus="yes">
        <source>The list holds more than %1 records: the first %1 were loaded and the %n record(s) after them were left out.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>That is the last %n pasted line(s).</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Line %1 of the list holds %n field(s), not 12, so every record after it is shifted: its fields went into the wrong places.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n line(s) of the list hold(s) other than 12 fields.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>The list gives %1 fields, which is not a multiple of 12: a field is missing or one too many, so the records after it are shifted and the last record is incomplete.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
