<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>WenloKit</name>
    <message>
        <source>Sign-in was canceled.</source>
        <translation>Innloggingen ble avbrutt.</translation>
    </message>
    <message>
        <source>The sign-in sent an unexpected response.</source>
        <translation>Innloggingen sendte et uventet svar.</translation>
    </message>
    <message>
        <source>Signing in didn&apos;t work (%1). Try again.</source>
        <translation>Innloggingen virket ikke (%1). Prøv igjen.</translation>
    </message>
    <message>
        <source>The server&apos;s answer didn&apos;t match this version of Wenlo. Make sure the app and the server are both up to date, then try again.</source>
        <translation>Svaret fra serveren passet ikke med denne versjonen av Wenlo. Sørg for at både appen og serveren er oppdatert, og prøv igjen.</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Ukjent feil</translation>
    </message>
    <message>
        <source>Keychain error %1: %2</source>
        <translation>Nøkkelringfeil %1: %2</translation>
    </message>
</context>
</TS>
