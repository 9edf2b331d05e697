<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>WenloKit</name>
    <message>
        <source>Wenlo only uses OpenRouter&apos;s providers that keep no data.</source>
        <translation>Wenlo bruker bare OpenRouter-leverandører som ikke lagrer data.</translation>
    </message>
    <message>
        <source>Wenlo asks OpenAI not to store it.</source>
        <translation>Wenlo ber OpenAI om ikke å lagre det.</translation>
    </message>
</context>
</TS>
