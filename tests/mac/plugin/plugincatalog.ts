<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>LocalMacPlugin</name>
    <message>
        <source>Support MAC attributes</source>
        <translation>MAC-Attribute unterstützen</translation>
    </message>
</context>
</TS>
