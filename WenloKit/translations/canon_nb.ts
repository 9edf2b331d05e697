<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>WenloKit</name>
    <message>
        <source>Viewer</source>
        <translation>Leser</translation>
    </message>
    <message>
        <source>Editor</source>
        <translation>Redaktør</translation>
    </message>
    <message>
        <source>Admin</source>
        <translation>Administrator</translation>
    </message>
    <message>
        <source>Owner</source>
        <translation>Eier</translation>
    </message>
    <message>
        <source>Admins and owners only</source>
        <translation>Bare administratorer og eiere</translation>
    </message>
    <message>
        <source>Anyone in the company</source>
        <translation>Alle i selskapet</translation>
    </message>
    <message>
        <source>Only admins and owners can see it.</source>
        <translation>Bare administratorer og eiere kan se den.</translation>
    </message>
    <message>
        <source>Anyone in the company can see it.</source>
        <translation>Alle i selskapet kan se den.</translation>
    </message>
    <message>
        <source>Only me</source>
        <translation>Bare meg</translation>
    </message>
    <message>
        <source>Visible to anyone in the company</source>
        <translation>Synlig for alle i selskapet</translation>
    </message>
    <message>
        <source>Visible to admins and owners only</source>
        <translation>Synlig bare for administratorer og eiere</translation>
    </message>
    <message>
        <source>Only you can see this</source>
        <translation>Bare du kan se dette</translation>
    </message>
    <message>
        <source>Only you can see it: not admins, not owners, not anyone else&apos;s AI tools. If you leave the company, it&apos;s deleted.</source>
        <translation>Bare du kan se den: ikke administratorer, ikke eiere, ikke andres AI-verktøy. Hvis du slutter i selskapet, blir den slettet.</translation>
    </message>
    <message>
        <source>Some fields need attention.</source>
        <translation>Noen felt må rettes.</translation>
    </message>
    <message>
        <source>Your content changes were saved, but the other changes weren&apos;t: %1</source>
        <translation>Innholdsendringene dine ble lagret, men ikke de andre endringene: %1</translation>
    </message>
    <message>
        <source>The server couldn&apos;t complete the request.</source>
        <translation>Serveren kunne ikke fullføre forespørselen.</translation>
    </message>
    <message>
        <source>The server responded with an unexpected status (%1).</source>
        <translation>Serveren svarte med en uventet status (%1).</translation>
    </message>
    <message>
        <source>Can&apos;t reach the server. %1</source>
        <translation>Får ikke kontakt med serveren. %1</translation>
    </message>
    <message>
        <source>Enter an https:// server address. Plain http:// is only allowed for a server on this computer, such as http://127.0.0.1:8080.</source>
        <translation>Skriv inn en https://-serveradresse. Vanlig http:// er bare tillatt for en server på denne datamaskinen, for eksempel http://127.0.0.1:8080.</translation>
    </message>
    <message>
        <source>This API key isn&apos;t valid. Check that you copied the whole key and that it hasn&apos;t been revoked.</source>
        <translation>Denne API-nøkkelen er ikke gyldig. Sjekk at du kopierte hele nøkkelen, og at den ikke er trukket tilbake.</translation>
    </message>
    <message>
        <source>Your role doesn&apos;t allow this.</source>
        <translation>Rollen din tillater ikke dette.</translation>
    </message>
    <message>
        <source>This item doesn&apos;t exist or you don&apos;t have access to it.</source>
        <translation>Dette elementet finnes ikke, eller du har ikke tilgang til det.</translation>
    </message>
</context>
</TS>
