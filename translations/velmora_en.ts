<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>AboutPage</name>
    <message>
        <source>Эмблема %1</source>
        <translation>Logo of %1</translation>
    </message>
</context>
<context>
    <name>CardLogic</name>
    <message>
        <source>IP адрес: %1</source>
        <translation>IP address: %1</translation>
    </message>
    <message>
        <source>МБайт получено/Стоимость: %1/%2</source>
        <translation>MB received/Cost: %1/%2</translation>
    </message>
    <message>
        <source>МБайт отправлено/Стоимость: %1/%2</source>
        <translation>MB sent/Cost: %1/%2</translation>
    </message>
    <message>
        <source>Скорость, Мбит/сек: %1</source>
        <translation>Speed, Mbit/s: %1</translation>
    </message>
</context>
<context>
    <name>ChartData</name>
    <message>
        <source>Стоимость</source>
        <translation>Cost</translation>
    </message>
    <message>
        <source>Часы в сети</source>
        <translation>Hours online</translation>
    </message>
    <message>
        <source>Стоимость за день</source>
        <translation>Cost per day</translation>
    </message>
    <message>
        <source>Часы в сети за день</source>
        <translation>Hours online per day</translation>
    </message>
    <message>
        <source>Мбайт</source>
        <translation>MB</translation>
    </message>
    <message>
        <source>Принято Мбайт за интервал</source>
        <translation>MB received per interval</translation>
    </message>
    <message>
        <source>Отправлено Мбайт за интервал</source>
        <translation>MB sent per interval</translation>
    </message>
</context>
<context>
    <name>DataFiles</name>
    <message>
        <source>Файлы %1 - это один и тот же файл: записанные, они затерли бы друг друга.<byte value="xd"/>Программа не будет записывать эти файлы до следующего запуска.</source>
        <translation>The files %1 are one and the same file: written, they would overwrite each other.<byte value="xd"/>The program will not write these files until the next start.</translation>
    </message>
    <message>
        <source>Не удалось прочитать файл %1<byte value="xd"/>Программа не будет записывать этот файл до следующего запуска.</source>
        <translation>Could not read the file %1<byte value="xd"/>The program will not write this file until the next start.</translation>
    </message>
    <message>
        <source>Не удалось завершить прерванное сохранение данных: %1</source>
        <translation>Could not finish an interrupted save of the data: %1</translation>
    </message>
    <message>
        <source>Нельзя записывать в папку данных %1<byte value="xd"/>Изменения этого запуска не будут сохранены.</source>
        <translation>Cannot write to the data folder %1<byte value="xd"/>The changes of this run will not be saved.</translation>
    </message>
    <message>
        <source>Не удалось сохранить данные в файл %1</source>
        <translation>Could not save the data to the file %1</translation>
    </message>
    <message>
        <source><byte value="xd"/>Файлы, которые сохраняются вместе с ним, тоже не изменены.</source>
        <translation><byte value="xd"/>The files saved together with it have not been changed either.</translation>
    </message>
    <message>
        <source>%1: файл не был прочитан при запуске</source>
        <translation>%1: the file was not read at start-up</translation>
    </message>
</context>
<context>
    <name>Forecast</name>
    <message>
        <source>%1 cут. %2</source>
        <translation>%1 d %2</translation>
    </message>
</context>
<context>
    <name>HtmlReport</name>
    <message>
        <source>&lt;title&gt;HTML-Отчет: %1&lt;/title&gt;</source>
        <translation>&lt;title&gt;HTML report: %1&lt;/title&gt;</translation>
    </message>
    <message>
        <source>Статистика сеансов работы</source>
        <translation>Session statistics</translation>
    </message>
    <message>
        <source>&lt;b&gt;Провайдер: </source>
        <translation>&lt;b&gt;Provider: </translation>
    </message>
    <message>
        <source>&lt;b&gt;Сетевая карта: %1&lt;/b&gt;</source>
        <translation>&lt;b&gt;Network card: %1&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Дата начала: %1</source>
        <translation>Start date: %1</translation>
    </message>
    <message>
        <source>Дата окончания: %1</source>
        <translation>End date: %1</translation>
    </message>
    <message>
        <source>Необходимо заплатить: %1 р.</source>
        <translation>Amount due: %1 RUB</translation>
    </message>
    <message>
        <source>Оплата производится в кредит</source>
        <translation>Paid on credit</translation>
    </message>
    <message>
        <source>Остаток суммы на счете: %1</source>
        <translation>Balance left in the account: %1</translation>
    </message>
</context>
<context>
    <name>JoinedDialup</name>
    <message>
        <source>недопустимое имя подключения</source>
        <translation>invalid connection name</translation>
    </message>
    <message>
        <source>нет подключения %1</source>
        <translation>no connection named %1</translation>
    </message>
</context>
<context>
    <name>Kolvane</name>
    <message>
        <source>не число</source>
        <translation>not a number</translation>
    </message>
    <message>
        <source>минус бесконечность</source>
        <translation>minus infinity</translation>
    </message>
    <message>
        <source>бесконечность</source>
        <translation>infinity</translation>
    </message>
    <message>
        <source>%1: цена строки %2 тарифа провайдера «%3» недопустима (%4). Файл тарифа поврежден: задайте цены этого тарифа заново.</source>
        <translation>%1: the price in row %2 of the tariff of provider “%3” is not valid (%4). The tariff file is damaged: set this tariff&apos;s prices again.</translation>
    </message>
    <message>
        <source>%1: стоимость сеанса по тарифу провайдера «%2» слишком велика. Проверьте цены этого тарифа.</source>
        <translation>%1: the cost of a session by the tariff of provider “%2” is too large. Check this tariff&apos;s prices.</translation>
    </message>
</context>
<context>
    <name>LibraryBinding</name>
    <message>
        <source>Ошибка библиотеки тарифов: %1</source>
        <translation>Tariff library error: %1</translation>
    </message>
</context>
<context>
    <name>LinuxDialogs</name>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Информация</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Подтверждение</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>Да</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Нет</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>LinuxDialup</name>
    <message>
        <source>Список подключений (/etc/ppp/peers) недоступен. Чтобы его читать, войдите в группу dip: sudo adduser $USER dip, затем войдите в систему заново.</source>
        <translation>The connection list (/etc/ppp/peers) is not accessible. To read it, join the dip group: sudo adduser $USER dip, then log in again.</translation>
    </message>
    <message>
        <source>Подключения создаёт и правит программа pppconfig. Установите её: sudo apt install pppconfig</source>
        <translation>Connections are created and edited with pppconfig. Install it: sudo apt install pppconfig</translation>
    </message>
    <message>
        <source>Для правки подключений нужны права администратора. Установите pkexec: sudo apt install pkexec</source>
        <translation>Editing connections requires administrator rights. Install pkexec: sudo apt install pkexec</translation>
    </message>
    <message>
        <source>Не найден эмулятор терминала, в котором могла бы работать программа pppconfig.</source>
        <translation>No terminal emulator was found in which pppconfig could run.</translation>
    </message>
    <message>
        <source>недопустимое имя подключения</source>
        <translation>invalid connection name</translation>
    </message>
    <message>
        <source>mv не найден</source>
        <translation>mv not found</translation>
    </message>
    <message>
        <source>нет ответа на запрос прав администратора</source>
        <translation>no answer to the request for administrator rights</translation>
    </message>
    <message>
        <source>переименование не разрешено</source>
        <translation>renaming not allowed</translation>
    </message>
</context>
<context>
    <name>LinuxPop3Client</name>
    <message>
        <source>: выдан для %1, заверен %2</source>
        <translation>: issued to %1, signed by %2</translation>
    </message>
    <message>
        <source>, а для %1</source>
        <translation>, but to %1</translation>
    </message>
    <message>
        <source>%1 ч</source>
        <translation>%1 h</translation>
    </message>
    <message>
        <source>%1 мин</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>%1 с</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>сертификат сервера не принят</source>
        <translation>the server certificate was not accepted</translation>
    </message>
    <message>
        <source>сертификат сервера выдан не для %1</source>
        <translation>the server&apos;s certificate was not issued to %1</translation>
    </message>
    <message>
        <source>срок действия сертификата сервера истек</source>
        <translation>the server certificate has expired</translation>
    </message>
    <message>
        <source>сертификат сервера еще не действует</source>
        <translation>the server certificate is not valid yet</translation>
    </message>
    <message>
        <source>: он с</source>
        <translation>: valid from</translation>
    </message>
    <message>
        <source>сертификат сервера отозван</source>
        <translation>the server certificate has been revoked</translation>
    </message>
    <message>
        <source>сертификат сервера не заверен известным удостоверяющим центром (возможно, самоподписанный)</source>
        <translation>the server&apos;s certificate is not signed by a known certificate authority (it may be self-signed)</translation>
    </message>
    <message>
        <source>сертификат сервера не принят: %1</source>
        <translation>the server&apos;s certificate was not accepted: %1</translation>
    </message>
    <message>
        <source>сервер %1 отказал в соединении на порту %2</source>
        <translation>server %1 refused the connection on port %2</translation>
    </message>
    <message>
        <source>сервер %1 не найден: проверьте его имя</source>
        <translation>server %1 was not found: check its name</translation>
    </message>
    <message>
        <source>сервер закрыл соединение</source>
        <translation>the server closed the connection</translation>
    </message>
    <message>
        <source>сервер закрыл соединение, не прислав приветствия POP3</source>
        <translation>the server closed the connection without sending a POP3 greeting</translation>
    </message>
    <message>
        <source>нет связи с сервером %1</source>
        <translation>no connection to server %1</translation>
    </message>
    <message>
        <source>сервер на порту %1 не начал защищенное соединение (TLS): возможно, этот порт для соединений без шифрования (%2)</source>
        <translation>the server on port %1 did not start a secure connection (TLS): this port may be for unencrypted connections (%2)</translation>
    </message>
    <message>
        <source>не удалось начать защищенное соединение (TLS) с сервером (%1)</source>
        <translation>could not start a secure connection (TLS) with the server (%1)</translation>
    </message>
    <message>
        <source>ошибка соединения с сервером (%1)</source>
        <translation>connection error with the server (%1)</translation>
    </message>
    <message>
        <source>сервер %1 не ответил на попытку соединения на порту %2</source>
        <translation>server %1 did not answer the connection attempt on port %2</translation>
    </message>
    <message>
        <source>сервер на порту %1 не прислал приветствия POP3: возможно, этот порт только для защищенных соединений (TLS), а их программа ведет на порту 995</source>
        <translation>the server on port %1 sent no POP3 greeting: this port may be for secure connections (TLS) only, which the program makes on port 995</translation>
    </message>
    <message>
        <source>сервер на порту %1 не начал защищенное соединение (TLS)</source>
        <translation>the server on port %1 did not start a secure connection (TLS)</translation>
    </message>
    <message>
        <source>сервер не ответил вовремя</source>
        <translation>the server did not answer in time</translation>
    </message>
    <message>
        <source>сервер передает данные слишком медленно: проверка не уложилась в отведенные ей %1</source>
        <translation>the server is sending data too slowly: the check did not finish within the allotted %1</translation>
    </message>
    <message>
        <source> (писем на сервере: %1)</source>
        <translation> (messages on the server: %1)</translation>
    </message>
    <message>
        <source>идет другая проверка почты</source>
        <translation>another mail check is in progress</translation>
    </message>
    <message>
        <source>проверка прервана</source>
        <translation>the check was cancelled</translation>
    </message>
</context>
<context>
    <name>Listing</name>
    <message>
        <source>Начало сеанса</source>
        <translation>Session start</translation>
    </message>
    <message>
        <source>Окончание сеанса</source>
        <translation>Session end</translation>
    </message>
    <message>
        <source>Время</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>Стоимость</source>
        <translation>Cost</translation>
    </message>
    <message>
        <source>Скорость</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>Принято байт</source>
        <translation>Bytes received</translation>
    </message>
    <message>
        <source>Отправлено байт</source>
        <translation>Bytes sent</translation>
    </message>
    <message>
        <source>Дата и время</source>
        <translation>Date and time</translation>
    </message>
    <message>
        <source>IP адрес</source>
        <translation>IP address</translation>
    </message>
    <message>
        <source>Принято Kb</source>
        <translation>KB received</translation>
    </message>
    <message>
        <source>Отправлено Kb</source>
        <translation>KB sent</translation>
    </message>
    <message>
        <source>Стоимость In</source>
        <translation>Cost In</translation>
    </message>
    <message>
        <source>Стоимость Out</source>
        <translation>Cost Out</translation>
    </message>
    <message>
        <source>Потрачено времени:</source>
        <translation>Time spent:</translation>
    </message>
    <message>
        <source>Потрачено средств:</source>
        <translation>Money spent:</translation>
    </message>
    <message>
        <source>   Принято Мбайт:</source>
        <translation>   MB received:</translation>
    </message>
    <message>
        <source>Отправлено Мбайт:</source>
        <translation>MB sent:</translation>
    </message>
    <message>
        <source> Мб/с</source>
        <translation> Mbit/s</translation>
    </message>
</context>
<context>
    <name>MailListModel</name>
    <message>
        <source>Кому</source>
        <translation>To</translation>
    </message>
    <message>
        <source>От</source>
        <translation>From</translation>
    </message>
    <message>
        <source>Отправитель</source>
        <translation>Sender</translation>
    </message>
    <message>
        <source>Тема сообщения</source>
        <translation>Subject</translation>
    </message>
    <message>
        <source>Размер</source>
        <translation>Size</translation>
    </message>
</context>
<context>
    <name>MailModule</name>
    <message>
        <source>Не удалось загрузить модуль почты: %1</source>
        <translation>Could not load the mail module: %1</translation>
    </message>
</context>
<context>
    <name>MailPage</name>
    <message>
        <source><byte value="xd"/>Новых сообщений нет</source>
        <translation><byte value="xd"/>No new messages</translation>
    </message>
    <message>
        <source>Проверка почты: нет связи - модем не подключен, а &quot;Соединение через сетевую карту&quot; не отмечено.</source>
        <translation>Mail check: no connection - the modem is not connected and &quot;Connect via network card&quot; is not ticked.</translation>
    </message>
    <message>
        <source>Проверка почты: соединение с сервером... Подождите</source>
        <translation>Mail check: connecting to the server... Please wait</translation>
    </message>
    <message>
        <source>порт &quot;%1&quot; - не число от 1 до 65535</source>
        <translation>port &quot;%1&quot; is not a number from 1 to 65535</translation>
    </message>
    <message>
        <source><byte value="xd"/>Ошибка проверки почты!</source>
        <translation><byte value="xd"/>Mail check failed!</translation>
    </message>
    <message>
        <source>Проверка почты: ошибка соединения с сервером!
</source>
        <translation>Mail check: error connecting to the server!
</translation>
    </message>
    <message>
        <source>Проверка почты: обработка принятых писем... Подождите</source>
        <translation>Mail check: processing received messages... Please wait</translation>
    </message>
    <message>
        <source>Проверка почты: новых писем на сервере нет</source>
        <translation>Mail check: no new messages on the server</translation>
    </message>
    <message>
        <source>Сообщений на сервере: %1</source>
        <translation>Messages on the server: %1</translation>
    </message>
    <message>
        <source><byte value="xd"/>Сообщений на сервере: %1</source>
        <translation><byte value="xd"/>Messages on the server: %1</translation>
    </message>
    <message>
        <source>Проверка почты: обработка закончена.</source>
        <translation>Mail check: processing finished.</translation>
    </message>
    <message>
        <source>
Сервер не сообщает идентификаторы писем (UIDL): отмеченные письма будут удалены по их номерам, если число писем не изменится.</source>
        <translation>
The server does not report message IDs (UIDL): ticked messages will be deleted by their numbers if the number of messages does not change.</translation>
    </message>
    <message>
        <source>Проверка почты: неактивна</source>
        <translation>Mail check: inactive</translation>
    </message>
    <message>
        <source>Восстановить сообщения будет невозможно. Продолжить?</source>
        <translation>The messages cannot be restored. Continue?</translation>
    </message>
    <message>
        <source>Проверка почты: Идет удаление писем с сервера... Подождите</source>
        <translation>Mail check: Deleting messages from the server... Please wait</translation>
    </message>
    <message>
        <source>Проверка почты: ничего не удалено - сервер не сообщил идентификаторы писем (UIDL), а без них нельзя убедиться, что удаляются те же письма, что в списке.</source>
        <translation>Mail check: nothing deleted - the server did not report message IDs (UIDL), and without them there is no way to make sure that the messages deleted are the same ones as in the list.</translation>
    </message>
    <message>
        <source>
Число сообщений изменилось.</source>
        <translation>
The number of messages has changed.</translation>
    </message>
    <message>
        <source>
Не удалены письма, которые сдвинулись после проверки: %1</source>
        <translation>
Not deleted: messages that moved after the check: %1</translation>
    </message>
    <message>
        <source>Почтовые настройки</source>
        <translation>Mail settings</translation>
    </message>
    <message>
        <source>Почтовый сервер POP3</source>
        <translation>POP3 mail server</translation>
    </message>
    <message>
        <source>Имя пользователя</source>
        <translation>User name</translation>
    </message>
    <message>
        <source>Пароль</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Порт (110)</source>
        <translation>Port (110)</translation>
    </message>
    <message>
        <source>Ваш e-mail:</source>
        <translation>Your e-mail:</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Проверка почты каждые 5 минут</source>
        <translation>Mail is checked every 5 minutes</translation>
    </message>
    <message>
        <source>Соединение через сетевую карту</source>
        <translation>Connect via network card</translation>
    </message>
    <message>
        <source>Проверять почту</source>
        <translation>Check mail periodically</translation>
    </message>
    <message>
        <source>Проверить почту</source>
        <translation>Check mail</translation>
    </message>
    <message>
        <source>Удалить с сервера отмеченное</source>
        <translation>Delete ticked messages from server</translation>
    </message>
    <message>
        <source>Будьте осторожны! Не пользуйтесь проверкой почты, если у вас имеются строго конфенденциальные данные!</source>
        <translation>Be careful! Do not use the mail check if you have strictly confidential data!</translation>
    </message>
    <message>
        <source>Сообщения на сервере</source>
        <translation>Messages on the server</translation>
    </message>
    <message>
        <source>Пароль может содержать только русские и латинские буквы, цифры и знаки.</source>
        <translation>The password may contain only Russian and Latin letters, digits and symbols.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Связь разрывается...</source>
        <translation>Disconnecting...</translation>
    </message>
    <message>
        <source>Разорвать связь</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>Введите пароль для разблокировки</source>
        <translation>Enter the password to unlock</translation>
    </message>
    <message>
        <source>Модем</source>
        <translation>Modem</translation>
    </message>
    <message>
        <source>Сеть</source>
        <translation>Network</translation>
    </message>
    <message>
        <source>Почта</source>
        <translation>Mail</translation>
    </message>
    <message>
        <source>Настройки</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Слежение за сетью отключено</source>
        <translation>Network monitoring disabled</translation>
    </message>
    <message>
        <source>Слежение за модемом отключено</source>
        <translation>Modem monitoring disabled</translation>
    </message>
    <message>
        <source>Текущая дата и время: 00.00.0000 00:00:00</source>
        <translation>Current date and time: 00.00.0000 00:00:00</translation>
    </message>
    <message>
        <source>Калькулятор</source>
        <translation>Calculator</translation>
    </message>
    <message>
        <source>Отчеты</source>
        <translation>Reports</translation>
    </message>
    <message>
        <source>Идет отсчет до автовыключения</source>
        <translation>Counting down to automatic power-off</translation>
    </message>
    <message>
        <source>Включен режим автовыключения компьютера.</source>
        <translation>Automatic computer power-off is on.</translation>
    </message>
    <message>
        <source>Блокировка Dial-up включена</source>
        <translation>Dial-up lock is on</translation>
    </message>
    <message>
        <source>Запрет Dual-up</source>
        <translation>Block dial-up</translation>
    </message>
    <message>
        <source>Свернуть в Tray</source>
        <translation>Minimize to tray</translation>
    </message>
    <message>
        <source>Активность</source>
        <translation>Activity</translation>
    </message>
    <message>
        <source>Есть активное подключение</source>
        <translation>Connection active</translation>
    </message>
    <message>
        <source>Нет активного подключения</source>
        <translation>No active connection</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Вы запустили эту копию первый раз на этой машине!<byte value="xd"/>Запустить калибровку?</source>
        <translation>You have started this copy on this machine for the first time!<byte value="xd"/>Run the calibration?</translation>
    </message>
    <message>
        <source>Ошибка библиотеки отчетов: %1</source>
        <translation>Report library error: %1</translation>
    </message>
    <message>
        <source>Слежение за модемом включено</source>
        <translation>Modem monitoring enabled</translation>
    </message>
    <message>
        <source>Система не разрешила выключить компьютер. Автовыключение остановлено.</source>
        <translation>The system did not allow the computer to be shut down. Automatic power-off has been stopped.</translation>
    </message>
    <message>
        <source>Не найдена программа: %1</source>
        <translation>Program not found: %1</translation>
    </message>
    <message>
        <source>калькулятор</source>
        <translation>calculator</translation>
    </message>
    <message>
        <source>текстовый редактор</source>
        <translation>text editor</translation>
    </message>
    <message>
        <source>настройки сети</source>
        <translation>network settings</translation>
    </message>
    <message>
        <source>Закрыть приложение</source>
        <translation>Quit application</translation>
    </message>
    <message>
        <source>Приложения Microsoft</source>
        <translation>Microsoft applications</translation>
    </message>
    <message>
        <source>Блокнот</source>
        <translation>Text Editor</translation>
    </message>
    <message>
        <source>Проверить почту</source>
        <translation>Check mail</translation>
    </message>
    <message>
        <source>Показать подсказку</source>
        <translation>Show hint</translation>
    </message>
    <message>
        <source>Главное окно</source>
        <translation>Main window</translation>
    </message>
    <message>
        <source>Осторожно! Вы в режиме On-line. Продолжить?<byte value="xd"/>Завершение приведет к неверной статистике.</source>
        <translation>Warning! You are online. Continue?<byte value="xd"/>Exiting will lead to incorrect statistics.</translation>
    </message>
</context>
<context>
    <name>ModemPage</name>
    <message>
        <source>Подключения</source>
        <translation>Connections</translation>
    </message>
    <message>
        <source>Информация о провайдере</source>
        <translation>Provider information</translation>
    </message>
    <message>
        <source>Потраченое время:</source>
        <translation>Time used:</translation>
    </message>
    <message>
        <source>Cумма на счете:</source>
        <translation>Balance:</translation>
    </message>
    <message>
        <source>Предполагаемый остаток времени*:</source>
        <translation>Estimated time left*:</translation>
    </message>
    <message>
        <source>Число звонков:</source>
        <translation>Number of calls:</translation>
    </message>
    <message>
        <source>Дата и время последнего звонка:</source>
        <translation>Date and time of last call:</translation>
    </message>
    <message>
        <source>IP адрес:</source>
        <translation>IP address:</translation>
    </message>
    <message>
        <source>* Расчет по максимальному тарифу</source>
        <translation>* Calculated at the highest rate</translation>
    </message>
    <message>
        <source>Сумма на счете не больше нуля</source>
        <translation>Balance is not above zero</translation>
    </message>
    <message>
        <source>Показ счета за текущий месяц</source>
        <translation>Show bill for the current month</translation>
    </message>
    <message>
        <source>Переименовать</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Настройки тарифов</source>
        <translation>Tariff settings</translation>
    </message>
    <message>
        <source>Свойства подключения</source>
        <translation>Connection properties</translation>
    </message>
    <message>
        <source>Статистика активного подключения</source>
        <translation>Active connection statistics</translation>
    </message>
    <message>
        <source>Байт принято: 0   Байт отправлено: 0</source>
        <translation>Bytes received: 0   Bytes sent: 0</translation>
    </message>
    <message>
        <source>Время сеанса</source>
        <translation>Session time</translation>
    </message>
    <message>
        <source>Полное время</source>
        <translation>Total time</translation>
    </message>
    <message>
        <source>Прогноз отключения</source>
        <translation>Disconnection forecast</translation>
    </message>
    <message>
        <source>0 сут. 0:00:00</source>
        <translation>0 d 0:00:00</translation>
    </message>
    <message>
        <source>Сумма на счете - 0</source>
        <translation>Balance - 0</translation>
    </message>
    <message>
        <source>Текущий тариф - 0</source>
        <translation>Current rate - 0</translation>
    </message>
    <message>
        <source>Предупредить за 5 минут до отключения</source>
        <translation>Warn 5 minutes before disconnection</translation>
    </message>
    <message>
        <source>Слежение за модемом отключено</source>
        <translation>Modem monitoring disabled</translation>
    </message>
    <message>
        <source>Модем:</source>
        <translation>Modem:</translation>
    </message>
    <message>
        <source>Порт модема:</source>
        <translation>Modem port:</translation>
    </message>
    <message>
        <source>Создать подключение</source>
        <translation>Create connection</translation>
    </message>
    <message>
        <source>Свойства обозревателя</source>
        <translation>Network Settings</translation>
    </message>
    <message>
        <source>Модем: %1</source>
        <translation>Modem: %1</translation>
    </message>
    <message>
        <source>Порт модема: %1</source>
        <translation>Modem port: %1</translation>
    </message>
    <message>
        <source>Статистика активного подключения к %1</source>
        <translation>Active connection statistics for %1</translation>
    </message>
    <message>
        <source>Байт принято: %1   Байт отправлено: %2</source>
        <translation>Bytes received: %1   Bytes sent: %2</translation>
    </message>
    <message>
        <source>Текущий тариф - %1</source>
        <translation>Current rate - %1</translation>
    </message>
    <message>
        <source>Переименование %1 в:</source>
        <translation>Rename %1 to:</translation>
    </message>
    <message>
        <source>Имя подключения должно быть не длиннее 50 знаков, из русских и латинских букв, цифр и знаков препинания.</source>
        <translation>The connection name must be no longer than 50 characters and made of Russian and Latin letters, digits and punctuation marks.</translation>
    </message>
    <message>
        <source>Не удалось переименовать подключение: %1</source>
        <translation>Could not rename the connection: %1</translation>
    </message>
    <message>
        <source>Ошибка вызова функции!</source>
        <translation>Function call failed!</translation>
    </message>
    <message>
        <source>Информация о </source>
        <translation>Information about </translation>
    </message>
    <message>
        <source> &gt;&gt; за текущий месяц &lt;&lt;</source>
        <translation> &gt;&gt; for the current month &lt;&lt;</translation>
    </message>
    <message>
        <source> &gt;&gt; общая &lt;&lt;</source>
        <translation> &gt;&gt; total &lt;&lt;</translation>
    </message>
    <message>
        <source>В кредит</source>
        <translation>On credit</translation>
    </message>
    <message>
        <source>IP адрес: </source>
        <translation>IP address: </translation>
    </message>
</context>
<context>
    <name>NetworkPage</name>
    <message>
        <source>Сетевая карта не определена</source>
        <translation>Network card not detected</translation>
    </message>
    <message>
        <source>Слежение за сетью отключено</source>
        <translation>Network monitoring disabled</translation>
    </message>
    <message>
        <source>Слежение за сетью включено</source>
        <translation>Network monitoring enabled</translation>
    </message>
    <message>
        <source>Осторожно! Все данные сетевых карт могут будут стерты! Продолжить?</source>
        <translation>Warning! All network card data may be erased! Continue?</translation>
    </message>
    <message>
        <source>Калибровка сетевых плат закончена. Настройте параметры для каждой платы</source>
        <translation>Network card calibration is complete. Set up the parameters for each card</translation>
    </message>
    <message>
        <source>Цена — число, например 0,5</source>
        <translation>The price must be a number, for example 0,5</translation>
    </message>
    <message>
        <source>IP адрес:</source>
        <translation>IP address:</translation>
    </message>
    <message>
        <source>Байт получено/Стоимость:</source>
        <translation>Bytes received/Cost:</translation>
    </message>
    <message>
        <source>Байт отправлено/Стоимость:</source>
        <translation>Bytes sent/Cost:</translation>
    </message>
    <message>
        <source>Скорость, Мбит/сек:</source>
        <translation>Speed, Mbit/s:</translation>
    </message>
    <message>
        <source>, карта %1</source>
        <translation>, card %1</translation>
    </message>
    <message>
        <source>Сохранять данные каждые</source>
        <translation>Save data every</translation>
    </message>
    <message>
        <source>Сохранять данные каждые столько часов</source>
        <translation>Save data every this many hours</translation>
    </message>
    <message>
        <source>часа(ов)</source>
        <translation>hour(s)</translation>
    </message>
    <message>
        <source>Сохранять данные ежедневно в</source>
        <translation>Save data daily at</translation>
    </message>
    <message>
        <source>Время сохранения</source>
        <translation>Save time</translation>
    </message>
    <message>
        <source>Сохранять данные при выходе</source>
        <translation>Save data on exit</translation>
    </message>
    <message>
        <source>Очистить статистику</source>
        <translation>Clear statistics</translation>
    </message>
    <message>
        <source>Сохранения информации не было</source>
        <translation>No data saved yet</translation>
    </message>
    <message>
        <source>Стоимость трафика</source>
        <translation>Traffic cost</translation>
    </message>
    <message>
        <source>Карта №1</source>
        <translation>Card 1</translation>
    </message>
    <message>
        <source>Карта №2</source>
        <translation>Card 2</translation>
    </message>
    <message>
        <source>1 Мб входящего трафика</source>
        <translation>1 MB of incoming traffic</translation>
    </message>
    <message>
        <source>1 Мб исходящего трафика</source>
        <translation>1 MB of outgoing traffic</translation>
    </message>
    <message>
        <source>Скорость обновления</source>
        <translation>Refresh rate</translation>
    </message>
    <message>
        <source>1 секунда</source>
        <translation>1 second</translation>
    </message>
    <message>
        <source>1 минута</source>
        <translation>1 minute</translation>
    </message>
    <message>
        <source>5 минут</source>
        <translation>5 minutes</translation>
    </message>
    <message>
        <source>30 минут</source>
        <translation>30 minutes</translation>
    </message>
    <message>
        <source>Запись сохранена %1</source>
        <translation>Record saved %1</translation>
    </message>
    <message>
        <source>Запись информации</source>
        <translation>Saving data</translation>
    </message>
    <message>
        <source>для сетевой карты проведена успешно</source>
        <translation>for the network card completed successfully</translation>
    </message>
    <message>
        <source>Необходимо сохранение информации о сетевых платах! Достигнут предел базы</source>
        <translation>Network card data must be saved! The database limit has been reached</translation>
    </message>
    <message>
        <source>Статистика для этой карты очищена</source>
        <translation>Statistics for this card have been cleared</translation>
    </message>
</context>
<context>
    <name>Pop3Dialogue</name>
    <message>
        <source>писем на сервере больше, чем можно показать: их заголовки превысили %1 МБ</source>
        <translation>there are more messages on the server than can be shown: their headers exceeded %1 MB</translation>
    </message>
    <message>
        <source>. Ответ сервера: %1</source>
        <translation>. Server response: %1</translation>
    </message>
    <message>
        <source>%1: сервер ответил не по протоколу POP3: &quot;%2&quot;</source>
        <translation>%1: the server&apos;s reply is not valid POP3: &quot;%2&quot;</translation>
    </message>
    <message>
        <source>сервер прислал данные прежде начала TLS: соединение могли подменить</source>
        <translation>the server sent data before TLS started: the connection may have been tampered with</translation>
    </message>
    <message>
        <source>ответ сервера на %1 длиннее %2 КБ</source>
        <translation>the server&apos;s reply to %1 is longer than %2 KB</translation>
    </message>
    <message>
        <source>сервер ответил не по протоколу POP3</source>
        <translation>the server&apos;s reply is not valid POP3</translation>
    </message>
    <message>
        <source>QUIT: сервер закрыл соединение, не подтвердив удаление</source>
        <translation>QUIT: the server closed the connection without confirming the deletion</translation>
    </message>
    <message>
        <source>сервер отказался начать сеанс</source>
        <translation>the server refused to start a session</translation>
    </message>
    <message>
        <source>сервер не принял имя пользователя</source>
        <translation>the server did not accept the user name</translation>
    </message>
    <message>
        <source>сервер не принял имя пользователя или пароль</source>
        <translation>the server did not accept the user name or password</translation>
    </message>
</context>
<context>
    <name>ProviderIdentity</name>
    <message>
        <source>«Калибровка провайдров» на странице «Настройки»</source>
        <translation>“Provider calibration” on the “Settings” page</translation>
    </message>
    <message>
        <source>Имя подключения длиннее 50 знаков или содержит знаки не из русского и латинского алфавитов: переименуйте подключение и повторите калибровку (%1).</source>
        <translation>The connection name is longer than 50 characters or has characters outside the Russian and Latin alphabets: rename the connection and run the calibration again (%1).</translation>
    </message>
    <message>
        <source>Провайдеры ещё не откалиброваны: нажмите %1.</source>
        <translation>The providers have not been calibrated yet: click %1.</translation>
    </message>
    <message>
        <source>Провайдерами могут быть только первые девять подключений списка: удалите лишние подключения и повторите калибровку (%1).</source>
        <translation>Only the first nine connections of the list can be providers: delete the extra connections and run the calibration again (%1).</translation>
    </message>
    <message>
        <source>Повторите калибровку: %1.</source>
        <translation>Run the calibration again: %1.</translation>
    </message>
    <message>
        <source>Подключение «%1» не связано ни с одним провайдером: время и байты сеанса видны на странице «Модем», но сеанс не оплачивается и не записывается в журнал звонков.<byte value="xd"/>
%2</source>
        <translation>The connection “%1” is not linked to any provider: the session&apos;s time and bytes are shown on the “Modem” page, but the session is not charged and not written to the call log.<byte value="xd"/>
%2</translation>
    </message>
</context>
<context>
    <name>ReportWindow</name>
    <message>
        <source>График отчета</source>
        <translation>Report chart</translation>
    </message>
    <message>
        <source>Таблица / График</source>
        <translation>Table / Chart</translation>
    </message>
    <message>
        <source>Отчет сохранен<byte value="xd"/>%1</source>
        <translation>Report saved<byte value="xd"/>%1</translation>
    </message>
    <message>
        <source>Ошибка сохранения отчета</source>
        <translation>Could not save the report</translation>
    </message>
    <message>
        <source>Сохранённые отчеты</source>
        <translation>Saved reports</translation>
    </message>
    <message>
        <source>Файл отчета (*.html)</source>
        <translation>Report file (*.html)</translation>
    </message>
    <message>
        <source>Не удалось открыть отчет: не найдена программа xdg-open (пакет xdg-utils).</source>
        <translation>Could not open the report: the xdg-open program was not found (package xdg-utils).</translation>
    </message>
    <message>
        <source>Сетевая карта не определена</source>
        <translation>Network card not detected</translation>
    </message>
    <message>
        <source>Карта №%1: %2</source>
        <translation>Card %1: %2</translation>
    </message>
    <message>
        <source>Статистика, отчеты</source>
        <translation>Statistics and reports</translation>
    </message>
    <message>
        <source>Таблица отчета</source>
        <translation>Report table</translation>
    </message>
    <message>
        <source>Сохранить данный отчет</source>
        <translation>Save this report</translation>
    </message>
    <message>
        <source>Сохранить как CSV</source>
        <translation>Save as CSV</translation>
    </message>
    <message>
        <source>Настройка отображения данных</source>
        <translation>Data display settings</translation>
    </message>
    <message>
        <source>Выбирите провайдера или сетевую карту</source>
        <translation>Choose a provider or a network card</translation>
    </message>
    <message>
        <source>Провайдеры</source>
        <translation>Providers</translation>
    </message>
    <message>
        <source>Диапазон даты отображения</source>
        <translation>Date range shown</translation>
    </message>
    <message>
        <source>Начало</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Окончание</source>
        <translation>End</translation>
    </message>
    <message>
        <source>Показать всё</source>
        <translation>Show all</translation>
    </message>
    <message>
        <source>Прошлый месяц</source>
        <translation>Last month</translation>
    </message>
    <message>
        <source>Не удалось прочитать файл %1</source>
        <translation>Could not read the file %1</translation>
    </message>
    <message>
        <source>Развернуть настройку отображения данных</source>
        <translation>Expand data display settings</translation>
    </message>
    <message>
        <source>Свернуть настройку отображения данных</source>
        <translation>Collapse data display settings</translation>
    </message>
    <message>
        <source>Настройка отображения данных &lt;&lt;</source>
        <translation>Data display settings &lt;&lt;</translation>
    </message>
    <message>
        <source>Настройка отображения данных &lt;&lt;%1&gt;&gt;</source>
        <translation>Data display settings &lt;&lt;%1&gt;&gt;</translation>
    </message>
</context>
<context>
    <name>SessionMonitor</name>
    <message>
        <source>Осторожно! Все настройки провайдеров будут сбиты! Продолжить?</source>
        <translation>Warning! All provider settings will be reset! Continue?</translation>
    </message>
    <message>
        <source>Имя подключения «%1» не сохранить: оно длиннее 50 знаков или содержит знаки не из русского и латинского алфавитов. Переименуйте подключение и повторите калибровку.</source>
        <translation>The connection name “%1” cannot be stored: it is longer than 50 characters or has characters outside the Russian and Latin alphabets. Rename the connection and run the calibration again.</translation>
    </message>
    <message>
        <source>Калибровка закончена. Настройте параметры для каждого провайдера</source>
        <translation>Calibration complete. Set up the parameters for each provider</translation>
    </message>
    <message>
        <source>Не удалось разорвать связь: </source>
        <translation>Could not hang up: </translation>
    </message>
    <message>
        <source>VELMORA XP! Отключите защиту от левого звонка!<byte value="xd"/>Иначе Вы не сможете подключиться!</source>
        <translation>VELMORA XP! Turn off the protection against rogue calls!<byte value="xd"/>Otherwise you will not be able to connect!</translation>
    </message>
    <message>
        <source>Соединение разорвано!</source>
        <translation>Connection terminated!</translation>
    </message>
    <message>
        <source>Осторожно! Неизвестный IP адрес сервера! %1<byte value="xd"/>
Запомнить его?</source>
        <translation>Warning! Unknown server IP address! %1<byte value="xd"/>
Remember it?</translation>
    </message>
    <message>
        <source>Прогноз отключения</source>
        <translation>Disconnection forecast</translation>
    </message>
    <message>
        <source>Сумма на счете - %1</source>
        <translation>Balance - %1</translation>
    </message>
    <message>
        <source>Возможно до отключения осталось менее 5 минут!</source>
        <translation>Less than 5 minutes may be left before disconnection!</translation>
    </message>
    <message>
        <source>Необходимо сохранение информации о модемах! Достигнут предел базы</source>
        <translation>Modem data must be saved! The database limit has been reached</translation>
    </message>
    <message>
        <source>Звонок не записан в журнал: %1<byte value="xd"/>Ни журнал, ни счет провайдера на диске не изменены; программа запишет их вместе при следующем сохранении или при выходе.</source>
        <translation>The call was not written to the log: %1<byte value="xd"/>Neither the log nor the provider&apos;s balance on disk has changed; the program will write them together at the next save or at exit.</translation>
    </message>
    <message>
        <source>Текущая дата и время: %1</source>
        <translation>Current date and time: %1</translation>
    </message>
</context>
<context>
    <name>SettingsPage</name>
    <message>
        <source>Калибровка провайдров</source>
        <translation>Provider calibration</translation>
    </message>
    <message>
        <source>Калибровка сетевых карт</source>
        <translation>Network card calibration</translation>
    </message>
    <message>
        <source>Настройки программы</source>
        <translation>Program settings</translation>
    </message>
    <message>
        <source>Сворачивать при нажатии на кнопку &quot;крестик&quot;</source>
        <translation>Minimize when the &quot;X&quot; button is clicked</translation>
    </message>
    <message>
        <source>Запускать свернутым в tray</source>
        <translation>Start minimized to tray</translation>
    </message>
    <message>
        <source>Отключить слежение за сетью</source>
        <translation>Turn off network monitoring</translation>
    </message>
    <message>
        <source>Отключить слежение за модемом</source>
        <translation>Turn off modem monitoring</translation>
    </message>
    <message>
        <source>Отключить слежение за провайдерами</source>
        <translation>Turn off provider monitoring</translation>
    </message>
    <message>
        <source>Отключить расчет &quot;на лету&quot;</source>
        <translation>Turn off &quot;on the fly&quot; calculation</translation>
    </message>
    <message>
        <source>Показывать Hint у часов</source>
        <translation>Show hint by the clock</translation>
    </message>
    <message>
        <source>Защита от &quot;левого&quot; звонка</source>
        <translation>Protection against &quot;rogue&quot; calls</translation>
    </message>
    <message>
        <source>Настройки Windows XP</source>
        <translation>Windows XP settings</translation>
    </message>
    <message>
        <source>Освобождать память от неиспользуемых DLL. Совет: включить</source>
        <translation>Free memory of unused DLLs. Tip: turn on</translation>
    </message>
    <message>
        <source>Оставлять ядро системы в памяти. Совет: включить</source>
        <translation>Keep the system kernel in memory. Tip: turn on</translation>
    </message>
    <message>
        <source>Большой системный кэш. Совет: включить</source>
        <translation>Large system cache. Tip: turn on</translation>
    </message>
    <message>
        <source>Автовыключение компьютера</source>
        <translation>Automatic power-off</translation>
    </message>
    <message>
        <source>5 минут</source>
        <translation>5 minutes</translation>
    </message>
    <message>
        <source>10 минут</source>
        <translation>10 minutes</translation>
    </message>
    <message>
        <source>20 минут </source>
        <translation>20 minutes </translation>
    </message>
    <message>
        <source>30 минут</source>
        <translation>30 minutes</translation>
    </message>
    <message>
        <source>1 час</source>
        <translation>1 hour</translation>
    </message>
    <message>
        <source>Старт!</source>
        <translation>Start!</translation>
    </message>
    <message>
        <source>Блокировка Dial-up</source>
        <translation>Dial-up lock</translation>
    </message>
    <message>
        <source>Пароль для разблокирования</source>
        <translation>Password to unlock</translation>
    </message>
    <message>
        <source>Разблокировать</source>
        <translation>Unlock</translation>
    </message>
    <message>
        <source>Новый пароль</source>
        <translation>New password</translation>
    </message>
    <message>
        <source>Установить</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>Для смены пароля:
1) Введите старый код в верхнюю строку,
2) Введите новый код во вторую строку,
3) Нажмите кнопку &quot;Установить&quot;</source>
        <translation>To change the password:
1) Enter the old code in the top line,
2) Enter the new code in the second line,
3) Click the &quot;Set&quot; button</translation>
    </message>
    <message>
        <source>Не удалось сохранить параметр %1</source>
        <translation>Could not save the setting %1</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Пароль не верный!</source>
        <translation>Wrong password!</translation>
    </message>
    <message>
        <source>Введите пароль для разблокировки!</source>
        <translation>Enter the unlock password!</translation>
    </message>
    <message>
        <source>Неправильно введен пароль для разблокировки!</source>
        <translation>The unlock password was entered incorrectly!</translation>
    </message>
    <message>
        <source>Пароль для разблокировки установлен</source>
        <translation>Unlock password set</translation>
    </message>
</context>
<context>
    <name>TariffWindow</name>
    <message>
        <source>Вы хотите изменить сумму счета. Сохранить изменения?</source>
        <translation>You are about to change the account balance. Save the changes?</translation>
    </message>
    <message>
        <source>Вы хотите начать работу с новой карточкой.<byte value="xd"/> Все прошлые данные будут утеряны. Сохранить изменения?</source>
        <translation>You are about to start with a new card.<byte value="xd"/> All past data will be lost. Save the changes?</translation>
    </message>
    <message>
        <source>Стоимость часа или у.е.</source>
        <translation>Price per hour or unit</translation>
    </message>
    <message>
        <source>Количество часов или у.е.</source>
        <translation>Hours or units</translation>
    </message>
    <message>
        <source>Пополнение счета</source>
        <translation>Account top-up</translation>
    </message>
    <message>
        <source>Точная сумма счета</source>
        <translation>Exact balance</translation>
    </message>
    <message>
        <source>Обнулить все данные?</source>
        <translation>Reset all data?</translation>
    </message>
    <message>
        <source>Стоимость одного часа</source>
        <translation>Price of one hour</translation>
    </message>
    <message>
        <source>Настройки провайдера </source>
        <translation>Settings for provider </translation>
    </message>
    <message>
        <source>Ошибка в установке времени на рабочей неделе! Строка %1</source>
        <translation>Error in the working week&apos;s times! Row %1</translation>
    </message>
    <message>
        <source>Ошибка в установке времени на выходные дни!</source>
        <translation>Error in the weekend time settings!</translation>
    </message>
    <message>
        <source>Введите число в поле &quot;</source>
        <translation>Enter a number in the field &quot;</translation>
    </message>
    <message>
        <source>Слишком большое число в поле &quot;</source>
        <translation>Number too large in the field &quot;</translation>
    </message>
    <message>
        <source>Введите число не меньше нуля в поле &quot;</source>
        <translation>Enter a number not less than zero in the field &quot;</translation>
    </message>
    <message>
        <source>Слишком большая сумма на счете: проверьте поле &quot;%1&quot;: %2</source>
        <translation>The balance is too large: check the field &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Стоимость 1 Мб принятого</source>
        <translation>Price of 1 MB received</translation>
    </message>
    <message>
        <source>Стоимость 1 Мб отправленого</source>
        <translation>Price of 1 MB sent</translation>
    </message>
    <message>
        <source>Стоимость часа, строка %1</source>
        <translation>Price per hour, row %1</translation>
    </message>
    <message>
        <source>Не удалось сохранить настройки: %1</source>
        <translation>Could not save the settings: %1</translation>
    </message>
    <message>
        <source>%1<byte value="xd"/>Закрыть окно без сохранения изменений?</source>
        <translation>%1<byte value="xd"/>Close the window without saving the changes?</translation>
    </message>
    <message>
        <source>Тарификация по времени</source>
        <translation>Charging by time</translation>
    </message>
    <message>
        <source>Начало</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Конец</source>
        <translation>End</translation>
    </message>
    <message>
        <source>Стоимость часа</source>
        <translation>Price per hour</translation>
    </message>
    <message>
        <source>, строка %1</source>
        <translation>, row %1</translation>
    </message>
    <message>
        <source>Использовать строку %1</source>
        <translation>Use row %1</translation>
    </message>
    <message>
        <source>Тариф выходного дня</source>
        <translation>Weekend tariff</translation>
    </message>
    <message>
        <source>Суббота</source>
        <translation>Saturday</translation>
    </message>
    <message>
        <source>Воскресенье</source>
        <translation>Sunday</translation>
    </message>
    <message>
        <source>Использовать строку 7</source>
        <translation>Use row 7</translation>
    </message>
    <message>
        <source>Тарификация праздничного дня</source>
        <translation>Holiday charging</translation>
    </message>
    <message>
        <source>Включить проверку</source>
        <translation>Enable checking</translation>
    </message>
    <message>
        <source>Праздничные дни</source>
        <translation>Holidays</translation>
    </message>
    <message>
        <source>Выберете дату:</source>
        <translation>Choose a date:</translation>
    </message>
    <message>
        <source>Добавить</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Плата за принятое/отправленное</source>
        <translation>Charge for received/sent data</translation>
    </message>
    <message>
        <source>Сохранить изменения</source>
        <translation>Save changes</translation>
    </message>
    <message>
        <source>Лицевой счет</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>Количество денег на счете, у.е.</source>
        <translation>Money in the account, units</translation>
    </message>
    <message>
        <source>В кредит</source>
        <translation>On credit</translation>
    </message>
    <message>
        <source>Изменить</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>Новая карточка</source>
        <translation>New card</translation>
    </message>
    <message>
        <source>Сумма пополнения</source>
        <translation>Top-up amount</translation>
    </message>
    <message>
        <source>Корректировка</source>
        <translation>Adjustment</translation>
    </message>
    <message>
        <source>Способ корректировки</source>
        <translation>Adjustment method</translation>
    </message>
    <message>
        <source>Новая сумма на счете</source>
        <translation>New balance</translation>
    </message>
    <message>
        <source>Остаток времени</source>
        <translation>Time left</translation>
    </message>
    <message>
        <source>Оставшееся время</source>
        <translation>Remaining time</translation>
    </message>
</context>
<context>
    <name>platform::DesktopNotices</name>
    <message>
        <source>Скрыть подсказку</source>
        <translation>Hide hint</translation>
    </message>
</context>
<context>
    <name>platform::NetworkManagerDialup</name>
    <message>
        <source>Подключения NetworkManager правит программа nm-connection-editor. Установите её: sudo apt install network-manager-gnome</source>
        <translation>NetworkManager connections are edited with nm-connection-editor. Install it: sudo apt install network-manager-gnome</translation>
    </message>
    <message>
        <source>NetworkManager не ответил</source>
        <translation>NetworkManager did not answer</translation>
    </message>
    <message>
        <source>недопустимое имя подключения</source>
        <translation>invalid connection name</translation>
    </message>
    <message>
        <source>нет подключения %1</source>
        <translation>no connection named %1</translation>
    </message>
    <message>
        <source>нет ответа на запрос прав администратора</source>
        <translation>no answer to the request for administrator rights</translation>
    </message>
</context>
</TS>
