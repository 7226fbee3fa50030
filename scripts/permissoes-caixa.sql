/* The till user MIROVEX may read and write the rows of every table of the store,
   draw from its generators and run its procedures; it owns nothing, so it cannot
   change or drop the structure. Run as SYSDBA on the store's database:
   isql-fb -user SYSDBA -i permissoes-caixa.sql /var/lib/firebird/3.0/data/mirovex.fdb */
SET TERM ^ ;
EXECUTE BLOCK AS
    DECLARE nome VARCHAR(63);
BEGIN
    FOR SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO :nome DO
        EXECUTE STATEMENT 'GRANT SELECT, INSERT, UPDATE, DELETE ON "' || nome || '" TO USER MIROVEX';
    FOR SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO :nome DO
        EXECUTE STATEMENT 'GRANT USAGE ON SEQUENCE "' || nome || '" TO USER MIROVEX';
    FOR SELECT TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO :nome DO
        EXECUTE STATEMENT 'GRANT EXECUTE ON PROCEDURE "' || nome || '" TO USER MIROVEX';
END^
SET TERM ; ^
COMMIT;
